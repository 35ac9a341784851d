#include "data/data_file.h"

PairSet DataSet;

// Placeholder until the data file format is built.
void encodeExtended(long double, unsigned char out[10]) { for (int i = 0; i < 10; ++i) out[i] = 0; }
long double decodeExtended(const unsigned char[10]) { return 0; }
std::string makeDataFileName(const std::string& typed) { return (typed + ".DAT").substr(0, MaxFileNameLength); }
bool loadDataSet(const std::string&) { DataSet = PairSet{}; return false; }
bool dataFileExists(const std::string&) { return false; }
bool eraseDataFile(const std::string&) { return false; }
bool openDataFile(DataFile&, const std::string&) { return false; }
bool createDataFile(DataFile&, const std::string&) { return false; }
long recordCount(DataFile&) { return -1; }
bool seekRecord(DataFile&, long) { return false; }
bool readRecord(DataFile&, DataRecord&) { return false; }
bool writeRecord(DataFile&, const DataRecord&) { return false; }
void closeDataFile(DataFile&) {}
