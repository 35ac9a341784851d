#include "data/data_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "another_writer.h"
#include "pair_files.h"
#include "permissions_bind.h"
#include "numbers/extended_bits.h"

namespace {

std::string fileBytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

long double fromBits(uint64_t significand, uint16_t signExponent) { return fromExtendedBits({significand, signExponent}); }

// The ten bytes a long double occupies in memory, for bit-for-bit comparisons.
std::vector<unsigned char> memoryBytes(long double x) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &x, sizeof raw);
    return {raw, raw + 10};
}

// Every class of pattern a file may hold.
std::vector<long double> specialPatterns() {
    return {
        0.0L, -0.0L, 1.0L, -2.5L, LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, -LDBL_TRUE_MIN, HUGE_VALL, -HUGE_VALL,
        fromBits(0xC000000000000000ull, 0x7FFF),   // quiet NaN
        fromBits(0xC123456789ABCDEFull, 0xFFFF),   // quiet NaN with payload
        fromBits(0x8000000000000001ull, 0x7FFF),   // signalling NaN
        fromBits(0x0000000000000001ull, 0x7FFF),   // pseudo-NaN
        fromBits(0, 0x7FFF),                       // pseudo-infinity
        fromBits(0x8000000000000000ull, 0x0000),   // pseudo-denormal
        fromBits(0x1234567812345678ull, 0x3FFF),   // unnormal
        fromBits(0, 0x4000),                       // unnormal zero
    };
}

TEST(ExtendedEncoding, LittleEndianSignificandThenSignAndExponent) {
    unsigned char out[10];
    encodeExtended(-1.0L, out);
    const unsigned char expected[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
    EXPECT_EQ(std::vector<unsigned char>(out, out + 10), std::vector<unsigned char>(expected, expected + 10));
    const unsigned char three[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40};
    EXPECT_EQ(decodeExtended(three), 3.0L);
}

TEST(ExtendedEncoding, EveryPatternRoundTripsBitForBit) {
    std::vector<long double> values = specialPatterns();
    std::mt19937_64 random(3);
    for (int i = 0; i < 2000; ++i) values.push_back(fromBits(random(), static_cast<uint16_t>(random())));
    for (long double x : values) {
        unsigned char out[10];
        encodeExtended(x, out);
        EXPECT_EQ(std::vector<unsigned char>(out, out + 10), memoryBytes(x));
        EXPECT_EQ(memoryBytes(decodeExtended(out)), memoryBytes(x));
    }
}

TEST(MakeDataFileName, AlwaysEndsInTheExtensionWithin30) {
    const struct {
        std::string typed, name;
    } cases[] = {
        {"SALES", "SALES.DAT"},
        {"OLD.DAT", "OLD.DAT.DAT"},
        {"sub/x", "sub/x.DAT"},
        {std::string(26, 'A'), std::string(26, 'A') + ".DAT"},
        {std::string(27, 'A'), std::string(26, 'A') + ".DAT"},
        {std::string(30, 'A'), std::string(26, 'A') + ".DAT"},
        {"THESIS_CHAPTER_3_RESULTS_V2.TX", "THESIS_CHAPTER_3_RESULTS_V.DAT"},
    };
    for (const auto& c : cases) EXPECT_EQ(makeDataFileName(c.typed), c.name);
}

TEST(HasDataFileExtension, AnyCaseOfDotDat) {
    for (const char* name : {"A.DAT", "a.dat", "sub/x.Dat", ".DAT"}) EXPECT_TRUE(hasDataFileExtension(name)) << name;
    for (const char* name : {"", "DAT", "A.DA", "A.DAT.TX", "THESIS_CHAPTER_3_RESULTS_V2.TX", "ADAT"})
        EXPECT_FALSE(hasDataFileExtension(name)) << name;
}

class DataFileTest : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override {
        char pattern[] = "/tmp/tq-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }
    std::string writePairs(const std::string& name, const std::vector<DataRecord>& records, int extraBytes = 0) const {
        std::vector<unsigned char> bytes;
        for (const DataRecord& r : records) {
            unsigned char out[10];
            encodeExtended(r.x, out);
            bytes.insert(bytes.end(), out, out + 10);
            encodeExtended(r.y, out);
            bytes.insert(bytes.end(), out, out + 10);
        }
        bytes.insert(bytes.end(), static_cast<size_t>(extraBytes), 0x55);
        return writeBytes(name, bytes);
    }
    // The set each load fills, left full of other values first.
    PairSet pairs;
    void fillDataSet() {
        for (int i = 0; i <= MaxPairs; ++i) pairs.x[i] = pairs.y[i] = 7;
        pairs.count = 9;
    }
    void expectEmptyDataSet() const {
        EXPECT_EQ(pairs.count, 0);
        for (int i = 1; i <= MaxPairs; ++i) ASSERT_TRUE(pairs.x[i] == 0 && pairs.y[i] == 0) << i;
    }
};

TEST_F(DataFileTest, LoadsWholeRecordsAndZeroesTheRest) {
    fillDataSet();
    std::string name = writePairs("A.DAT", {{1.5L, -2}, {3, 4.25L}}, 5);   // 45 bytes
    ASSERT_TRUE(loadDataSet(name, pairs));
    EXPECT_EQ(pairs.count, 2);
    EXPECT_EQ(pairs.x[1], 1.5L);
    EXPECT_EQ(pairs.y[1], -2.0L);
    EXPECT_EQ(pairs.x[2], 3.0L);
    EXPECT_EQ(pairs.y[2], 4.25L);
    for (int i = 3; i <= MaxPairs; ++i) ASSERT_TRUE(pairs.x[i] == 0 && pairs.y[i] == 0) << i;
}

TEST_F(DataFileTest, LoadsAtMost250Pairs) {
    std::vector<DataRecord> records;
    for (int i = 1; i <= 251; ++i) records.push_back({static_cast<long double>(i), -static_cast<long double>(i)});
    ASSERT_TRUE(loadDataSet(writePairs("BIG.DAT", records), pairs));
    EXPECT_EQ(pairs.count, 250);
    EXPECT_EQ(pairs.x[250], 250.0L);
    EXPECT_EQ(pairs.y[250], -250.0L);
}

TEST_F(DataFileTest, ShortFileLoadsNoPairs) {
    fillDataSet();
    ASSERT_TRUE(loadDataSet(writeBytes("S.DAT", std::vector<unsigned char>(19, 1)), pairs));
    expectEmptyDataSet();
}

TEST_F(DataFileTest, SpecialPatternsLoadBitForBit) {
    std::vector<long double> patterns = specialPatterns();
    std::vector<DataRecord> records;
    for (size_t i = 0; i < patterns.size(); ++i) records.push_back({patterns[i], patterns[patterns.size() - 1 - i]});
    ASSERT_TRUE(loadDataSet(writePairs("P.DAT", records), pairs));
    ASSERT_EQ(pairs.count, static_cast<int>(records.size()));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(memoryBytes(pairs.x[i + 1]), memoryBytes(records[i].x)) << i;
        EXPECT_EQ(memoryBytes(pairs.y[i + 1]), memoryBytes(records[i].y)) << i;
    }
}

TEST_F(DataFileTest, UnopenableFilesLeaveAnEmptySet) {
    ASSERT_EQ(mkdir(path("DIR.DAT").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(path("PIPE.DAT").c_str(), 0644), 0);   // must not hang
    std::vector<std::string> names = {path("MISSING.DAT"), path("DIR.DAT"), path("NO/WHERE.DAT"), ""};
    names.push_back(writePairs("LOCKED.DAT", {{1, 2}}));
    chmod(names.back().c_str(), 0);
    PermissionsBind bind;
    EXPECT_FALSE(dataFileExists(path("PIPE.DAT")));
    for (const std::string& name : names) {
        fillDataSet();
        EXPECT_FALSE(loadDataSet(name, pairs)) << name;
        expectEmptyDataSet();
        EXPECT_FALSE(dataFileExists(name)) << name;
    }
}

// A file that may be read but not written loads, and says so; writing it
// is refused only when it is tried.
TEST_F(DataFileTest, ReadOnlyFilesReadButRefuseWriting) {
    EXPECT_TRUE(dataFileExists(writePairs("E.DAT", {})));
    std::string readOnly = writePairs("R.DAT", {{1, 2}});
    chmod(readOnly.c_str(), 0444);
    PermissionsBind bind;
    EXPECT_TRUE(dataFileExists(readOnly));
    EXPECT_TRUE(dataFileWriteProtected(readOnly));
    EXPECT_FALSE(dataFileWriteProtected(path("E.DAT")));
    ASSERT_TRUE(loadDataSet(readOnly, pairs));
    EXPECT_EQ(pairs.count, 1);
    DataFile file;
    ASSERT_TRUE(openDataFile(file, readOnly));
    EXPECT_FALSE(file.writable);
    EXPECT_FALSE(writeRecord(file, {3, 4}));
    EXPECT_FALSE(openDataFileForWriting(file, readOnly));
    EXPECT_EQ(file.error, EACCES);
    EXPECT_FALSE(createDataFile(file, readOnly));
    EXPECT_EQ(file.error, EACCES);
    ASSERT_TRUE(loadDataSet(readOnly, pairs));
    EXPECT_EQ(pairs.count, 1);
}

TEST_F(DataFileTest, RecordOperations) {
    DataFile file;
    ASSERT_TRUE(createDataFile(file, path("R.DAT")));
    EXPECT_EQ(recordCount(file), 0);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(writeRecord(file, {static_cast<long double>(i), i * 0.5L}));
    EXPECT_EQ(file.position, 3);
    EXPECT_EQ(recordCount(file), 3);

    DataRecord record;
    ASSERT_TRUE(seekRecord(file, 1));
    ASSERT_TRUE(readRecord(file, record));
    EXPECT_EQ(record.x, 2.0L);
    EXPECT_EQ(record.y, 1.0L);
    EXPECT_EQ(file.position, 2);

    ASSERT_TRUE(seekRecord(file, 0));   // overwrite in place
    ASSERT_TRUE(writeRecord(file, {-1, -1}));
    ASSERT_TRUE(seekRecord(file, 3));   // at the count: the next write appends
    EXPECT_FALSE(readRecord(file, record));
    EXPECT_NE(file.error, 0);
    ASSERT_TRUE(writeRecord(file, {4, 2}));
    EXPECT_EQ(recordCount(file), 4);
    EXPECT_FALSE(seekRecord(file, 5));
    EXPECT_EQ(file.error, EINVAL);
    EXPECT_FALSE(seekRecord(file, -1));
    closeDataFile(file);
    EXPECT_EQ(file.fd, -1);

    ASSERT_TRUE(loadDataSet(path("R.DAT"), pairs));
    EXPECT_EQ(pairs.count, 4);
    EXPECT_EQ(pairs.x[1], -1.0L);
    EXPECT_EQ(pairs.x[4], 4.0L);

    ASSERT_TRUE(openDataFile(file, path("R.DAT")));
    EXPECT_EQ(recordCount(file), 4);
    EXPECT_FALSE(writeRecord(file, {9, 9}));   // opened for reading only
    ASSERT_TRUE(openDataFileForWriting(file, path("R.DAT")));
    EXPECT_TRUE(file.writable);
    ASSERT_TRUE(seekRecord(file, 4));
    ASSERT_TRUE(writeRecord(file, {5, 5}));
    EXPECT_EQ(recordCount(file), 5);
    closeDataFile(file);
    ASSERT_TRUE(createDataFile(file, path("R.DAT")));   // an existing file is emptied
    EXPECT_EQ(recordCount(file), 0);
    closeDataFile(file);
}

TEST_F(DataFileTest, OpenAndCreateFailures) {
    DataFile file;
    EXPECT_FALSE(openDataFile(file, path("NONE.DAT")));
    EXPECT_EQ(file.error, ENOENT);
    EXPECT_EQ(file.fd, -1);
    EXPECT_FALSE(createDataFile(file, path("NO/DIR.DAT")));
    EXPECT_EQ(file.error, ENOENT);
    ASSERT_EQ(mkdir(path("D.DAT").c_str(), 0755), 0);
    EXPECT_FALSE(openDataFile(file, path("D.DAT")));
    EXPECT_EQ(file.error, EISDIR);
    closeDataFile(file);   // harmless on a file that never opened
}

TEST_F(DataFileTest, FailedWritesKeepTheRecordsBefore) {
    DataFile file;
    ASSERT_TRUE(createDataFile(file, path("FULL.DAT")));
    ASSERT_TRUE(writeRecord(file, {1, 2}));
    ASSERT_TRUE(writeRecord(file, {3, 4}));
    // A file size limit behaves like a full disk: the third record fits only in part.
    bool written;
    int error;
    {
        FileSizeLimit limit(50);
        written = writeRecord(file, {5, 6});
        error = file.error;
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error, 0);
    EXPECT_EQ(file.position, 2);
    EXPECT_EQ(recordCount(file), 2);
    closeDataFile(file);
    struct stat info;
    ASSERT_EQ(stat(path("FULL.DAT").c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 40);
    ASSERT_TRUE(loadDataSet(path("FULL.DAT"), pairs));
    EXPECT_EQ(pairs.count, 2);
    EXPECT_EQ(pairs.y[2], 4.0L);
}

TEST_F(DataFileTest, EraseRemovesOnlyRegularFiles) {
    std::string name = writePairs("X.DAT", {{1, 1}});
    EXPECT_TRUE(eraseDataFile(name));
    EXPECT_NE(access(name.c_str(), F_OK), 0);
    EXPECT_FALSE(eraseDataFile(name));
    ASSERT_EQ(mkdir(path("D.DAT").c_str(), 0755), 0);
    EXPECT_FALSE(eraseDataFile(path("D.DAT")));
    EXPECT_EQ(access(path("D.DAT").c_str(), F_OK), 0);
}

// Only files named *.DAT are ever created, written over or erased, and a
// write-protected one is not erased.
TEST_F(DataFileTest, ChangesOnlyDataFilesTheUserMayWrite) {
    writePairs("KEPT.DAT", {{1, 1}});
    chmod(path("KEPT.DAT").c_str(), 0444);
    ASSERT_EQ(mkdir(path("locked").c_str(), 0755), 0);
    writePairs("locked/IN.DAT", {{1, 1}});
    chmod(path("locked").c_str(), 0555);
    const struct {
        const char* name;
        int error;
    } refused[] = {
        {"THESIS_CHAPTER_3_RESULTS_V2.TX", EINVAL},
        {"notes.txt", EINVAL},
        {"KEPT.DAT", EPERM},
        {"locked/IN.DAT", EACCES},
    };
    PermissionsBind bind;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        if (c.error == EINVAL) writeBytes(c.name, {'t', 'e', 'x', 't'});
        errno = 0;
        EXPECT_FALSE(eraseDataFile(path(c.name)));
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(access(path(c.name).c_str(), F_OK), 0);
        if (c.error != EINVAL) continue;
        DataFile file;
        EXPECT_FALSE(createDataFile(file, path(c.name)));
        EXPECT_EQ(file.error, EINVAL);
        EXPECT_FALSE(openDataFileForWriting(file, path(c.name)));
        EXPECT_EQ(fileBytesOf(path(c.name)), "text");
    }
    DataFile file;
    EXPECT_TRUE(createDataFile(file, path("lower.dat")));   // any case of the extension
    closeDataFile(file);
    chmod(path("locked").c_str(), 0755);
}

// Pairs written to a device or a FIFO would be lost, and a file without a
// write bit is write-protected for every user, root included: writers
// refuse both and leave them as they were, while a protected file still reads.
TEST_F(DataFileTest, WritersRefuseDevicesAndFilesWithoutWriteBits) {
    ASSERT_EQ(symlink("/dev/null", path("Z.DAT").c_str()), 0);
    ASSERT_EQ(mkfifo(path("F.DAT").c_str(), 0644), 0);
    writePairs("R.DAT", {{1, 2}});
    chmod(path("R.DAT").c_str(), 0444);
    const struct {
        const char* name;
        bool protectedFile;
    } cases[] = {{"Z.DAT", false}, {"F.DAT", false}, {"R.DAT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFile file;
        EXPECT_FALSE(createDataFile(file, path(c.name)));
        EXPECT_EQ(file.error, EACCES);
        EXPECT_FALSE(openDataFileForWriting(file, path(c.name)));
        EXPECT_EQ(file.error, EACCES);
        EXPECT_EQ(dataFileWriteProtected(path(c.name)), c.protectedFile);
        EXPECT_EQ(openDataFileForEditing(file, path(c.name)), c.protectedFile);
        if (c.protectedFile) {
            EXPECT_FALSE(file.writable);
            EXPECT_EQ(file.readOnlyReason, EACCES);
            EXPECT_EQ(recordCount(file), 1);
            closeDataFile(file);
            errno = 0;
            EXPECT_FALSE(eraseDataFile(path(c.name)));
            EXPECT_EQ(errno, EPERM);
        }
    }
    EXPECT_EQ(fileBytesOf(path("R.DAT")).size(), 20u);
    struct stat info;
    ASSERT_EQ(lstat(path("Z.DAT").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// While another program writes a file, every writer here is refused at once
// and changes nothing; readers go on. Once it is done, writers may.
TEST_F(DataFileTest, ASecondWriterIsRefusedWhileAnotherProgramHoldsTheFile) {
    const AnotherWriter::How hows[] = {AnotherWriter::Creating, AnotherWriter::Writing, AnotherWriter::Editing};
    const std::string name = path("X.DAT");
    for (AnotherWriter::How how : hows) {
        SCOPED_TRACE(how);
        writePairs("X.DAT", {{1, 2}, {3, 4}});
        const std::string before = fileBytesOf(name);
        AnotherWriter other(name, how);
        if (how == AnotherWriter::Creating) {
            writePairs("X.DAT", {{1, 2}, {3, 4}});   // what the other program has typed meanwhile
        }
        ASSERT_TRUE(other.holding);
        EXPECT_TRUE(dataFileInUse(name));
        DataFile file;
        EXPECT_FALSE(createDataFile(file, name));
        EXPECT_EQ(file.error, DataFileInUse);
        EXPECT_FALSE(openDataFileForWriting(file, name));
        EXPECT_EQ(file.error, DataFileInUse);
        EXPECT_FALSE(openDataFileForEditing(file, name));
        EXPECT_EQ(file.error, DataFileInUse);
        errno = 0;
        EXPECT_FALSE(eraseDataFile(name));
        EXPECT_EQ(errno, DataFileInUse);
        EXPECT_EQ(fileBytesOf(name), before);
        EXPECT_TRUE(dataFileExists(name));
        ASSERT_TRUE(loadDataSet(name, pairs));
        EXPECT_EQ(pairs.count, 2);
        EXPECT_TRUE(openDataFile(file, name));
        closeDataFile(file);
        other.finish();
        EXPECT_FALSE(dataFileInUse(name));
        ASSERT_TRUE(openDataFileForEditing(file, name));
        EXPECT_TRUE(file.writable);
        closeDataFile(file);
        EXPECT_TRUE(eraseDataFile(name));
    }
}

}  // namespace
