#pragma once
// The data set in memory and the data file format: headerless 20-byte
// records, X then Y, each an 80-bit extended real, little-endian.
#include <cerrno>
#include <cstdint>
#include <string>

constexpr int MaxPairs = 250;
constexpr int RecordBytes = 20;
constexpr int MaxFileNameLength = 30;
// The typed part of a name: room is kept for ".DAT".
constexpr int MaxTypedNameLength = MaxFileNameLength - 4;

// Pairs are numbered from 1; slot 0 is unused and slots past count hold 0.
struct PairSet {
    long double x[MaxPairs + 1] = {};
    long double y[MaxPairs + 1] = {};
    int16_t count = 0;
};

// Pairs 1..count read where they lie: the screens' data set, or the
// command line's own pairs, which may be more than a data set holds.
struct PairView {
    const long double* x = nullptr;
    const long double* y = nullptr;
    int count = 0;
    PairView() = default;
    PairView(const long double* xs, const long double* ys, int n) : x(xs), y(ys), count(n) {}
    PairView(const PairSet& set) : x(set.x), y(set.y), count(set.count) {}   // NOLINT: a data set is a view
};

struct DataRecord {
    long double x = 0;
    long double y = 0;
};

// Explicit 10-byte encoding, independent of the host's memory layout.
void encodeExtended(long double value, unsigned char out[10]);
long double decodeExtended(const unsigned char in[10]);

// The typed name, cut to leave room, with ".DAT": every name ends in ".DAT".
std::string makeDataFileName(const std::string& typed);
// Whether a name ends in ".DAT", in any case: the only files the program
// creates, writes over or erases.
bool hasDataFileExtension(const std::string& fileName);
// Fills the pair set from the file. False when the file cannot be opened or
// read; the set is then empty.
bool loadDataSet(const std::string& fileName, PairSet& dataSet);
// A regular file that opens for reading.
bool dataFileExists(const std::string& fileName);
// Whether the file may not be written: it has no write bit (for every user,
// root included, as the DOS attribute bound everyone), or the user lacks the
// right to write it.
bool dataFileWriteProtected(const std::string& fileName);
// The error of a file another program is writing: whoever writes a data file
// holds an advisory lock on it while it is open, and a second writer is
// refused at once. Readers take no lock and are never held up.
constexpr int DataFileInUse = EWOULDBLOCK;
// Whether another program holds the lock of the file now.
bool dataFileInUse(const std::string& fileName);
// For a program that replaces a file whole, renaming a new one over it: the
// existing file's lock, held by the descriptor returned, to close once it is
// replaced; -1 with errno set (DataFileInUse when another program writes it).
int holdDataFileLock(const std::string& fileName);
// Removes a regular data file the user may write. On failure errno tells
// why: ENOENT, EISDIR for a folder, EPERM for a write-protected file, EINVAL
// for a name without ".DAT", DataFileInUse, or what removing it met (EACCES
// in a folder that cannot be changed).
bool eraseDataFile(const std::string& fileName);

// An open data file. Every operation returns false on failure, with
// `error` holding the system's errno.
struct DataFile {
    int fd = -1;
    long position = 0;     // record index, from 0
    int error = 0;
    bool writable = false;
    int readOnlyReason = 0;   // why an editing file is open for reading only
};
// Opens a regular file for reading only, without the lock: a file the user
// may not write still reads.
bool openDataFile(DataFile& file, const std::string& fileName);
// Opens an existing regular data file that is not write-protected for
// reading and writing, with its lock.
bool openDataFileForWriting(DataFile& file, const std::string& fileName);
// A new data file, or the old one emptied once its lock is held; only a
// regular file that is not write-protected is written over.
bool createDataFile(DataFile& file, const std::string& fileName);
// The file as the editor keeps it until it closes: for writing when that is
// allowed, otherwise for reading; either way with the lock, so no other
// program writes it meanwhile; readOnlyReason then tells why it may not
// be written.
bool openDataFileForEditing(DataFile& file, const std::string& fileName);
long recordCount(DataFile& file);          // -1 on failure
bool seekRecord(DataFile& file, long k);
bool readRecord(DataFile& file, DataRecord& record);
bool writeRecord(DataFile& file, const DataRecord& record);
void closeDataFile(DataFile& file);
