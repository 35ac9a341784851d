#include "data/data_file.h"

#include <cerrno>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "numbers/extended_bits.h"

void encodeExtended(long double value, unsigned char out[10]) {
    const ExtendedBits bits = extendedBits(value);
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits.significand >> (8 * i));
    out[8] = static_cast<unsigned char>(bits.signExponent);
    out[9] = static_cast<unsigned char>(bits.signExponent >> 8);
}

long double decodeExtended(const unsigned char in[10]) {
    ExtendedBits bits;
    for (int i = 7; i >= 0; --i) bits.significand = (bits.significand << 8) | in[i];
    bits.signExponent = static_cast<uint16_t>(in[8] | (in[9] << 8));
    return fromExtendedBits(bits);
}

std::string makeDataFileName(const std::string& typed) { return typed.substr(0, MaxTypedNameLength) + ".DAT"; }

bool hasDataFileExtension(const std::string& fileName) {
    return fileName.size() >= 4 && strcasecmp(fileName.c_str() + fileName.size() - 4, ".DAT") == 0;
}

namespace {

void encodeRecord(const DataRecord& record, unsigned char out[RecordBytes]) {
    encodeExtended(record.x, out);
    encodeExtended(record.y, out + 10);
}

DataRecord decodeRecord(const unsigned char in[RecordBytes]) {
    return {decodeExtended(in), decodeExtended(in + 10)};
}

bool fail(DataFile& file, int error) {
    file.error = error;
    return false;
}

// Reads exactly `size` bytes at `offset`; an early end of file counts as a read error.
bool readExactly(DataFile& file, unsigned char* buffer, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t got = pread(file.fd, buffer, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(file, errno);
        if (got == 0) return fail(file, EIO);
        buffer += got;
        size -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

}  // namespace

bool loadDataSet(const std::string& fileName, PairSet& dataSet) {
    dataSet = PairSet{};
    DataFile file;
    if (!openDataFile(file, fileName)) return false;
    long n = recordCount(file);
    if (n < 0) {
        closeDataFile(file);
        return false;
    }
    int count = n < MaxPairs ? static_cast<int>(n) : MaxPairs;
    unsigned char buffer[MaxPairs * RecordBytes];
    bool ok = readExactly(file, buffer, static_cast<size_t>(count) * RecordBytes, 0);
    closeDataFile(file);
    if (!ok) return false;
    for (int i = 1; i <= count; ++i) {
        DataRecord record = decodeRecord(buffer + (i - 1) * RecordBytes);
        dataSet.x[i] = record.x;
        dataSet.y[i] = record.y;
    }
    dataSet.count = static_cast<int16_t>(count);
    return true;
}

bool dataFileExists(const std::string& fileName) {
    // Not blocking: a FIFO of that name must not hang the program.
    int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    return close(fd) == 0 && regular;
}

namespace {

bool hasNoWriteBits(const struct stat& info) { return (info.st_mode & 0222) == 0; }

// Opened only to take or test the lock: for reading, or for writing (never
// emptying it) when it may not be read.
int openForLock(const std::string& fileName) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(fileName.c_str(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = open(fileName.c_str(), O_WRONLY | flags);
    return fd;
}

// Whether the name still reaches the open file: another program may have
// renamed a new one over it before the lock was taken.
bool stillNamed(int fd, const std::string& fileName) {
    struct stat opened {}, named {};
    return fstat(fd, &opened) == 0 && stat(fileName.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Only another holder refuses: a file system without locks lets the write
// go on, as it did before locks existed.
bool takeLock(int fd, int how) { return flock(fd, how | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// The lock of a writer: held until the file closes.
bool lockDataFile(DataFile& file) { return takeLock(file.fd, LOCK_EX) || fail(file, DataFileInUse); }

}  // namespace

bool dataFileWriteProtected(const std::string& fileName) {
    struct stat info;
    if (stat(fileName.c_str(), &info) == 0 && hasNoWriteBits(info)) return true;
    // The effective user's rights, as opening for writing would check them.
    return faccessat(AT_FDCWD, fileName.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

bool dataFileInUse(const std::string& fileName) {
    const int fd = openForLock(fileName);
    if (fd < 0) return false;
    // A shared lock tests without keeping out another reader's test.
    const bool inUse = !takeLock(fd, LOCK_SH);
    close(fd);
    return inUse;
}

int holdDataFileLock(const std::string& fileName) {
    const int fd = openForLock(fileName);
    if (fd < 0) return -1;
    if (takeLock(fd, LOCK_EX) && stillNamed(fd, fileName)) return fd;
    close(fd);
    errno = DataFileInUse;
    return -1;
}

bool eraseDataFile(const std::string& fileName) {
    struct stat info;
    if (stat(fileName.c_str(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return false;
    }
    if (!hasDataFileExtension(fileName)) {
        errno = EINVAL;
        return false;
    }
    // Linux would remove it, but a write-protected file is kept as DOS kept it.
    if (dataFileWriteProtected(fileName)) {
        errno = EPERM;
        return false;
    }
    const int fd = openForLock(fileName);
    if (fd < 0) return false;
    int error = 0;
    if (!takeLock(fd, LOCK_EX) || !stillNamed(fd, fileName)) error = DataFileInUse;
    else if (unlink(fileName.c_str()) != 0) error = errno;
    close(fd);
    errno = error;
    return error == 0;
}

namespace {

bool openWith(DataFile& file, const std::string& fileName, int flags) {
    closeDataFile(file);
    file.error = 0;
    file.readOnlyReason = 0;
    const bool writing = (flags & O_RDWR) != 0;
    if (writing && !hasDataFileExtension(fileName)) return fail(file, EINVAL);
    // Not blocking in open: a FIFO of that name must not hang the program.
    const int always = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool created = false;
    if (flags & O_CREAT) {
        // A new file is told from an old one, which is checked and locked
        // before it is emptied.
        file.fd = open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | always, 0666);
        created = file.fd >= 0;
        if (!created && errno != EEXIST) return fail(file, errno);
    }
    if (file.fd < 0) file.fd = open(fileName.c_str(), (flags & ~O_TRUNC) | always, 0666);
    if (file.fd < 0) return fail(file, errno);
    struct stat info {};
    int error = 0;
    if (fstat(file.fd, &info) != 0) error = errno;
    else if (S_ISDIR(info.st_mode)) error = EISDIR;
    // A device or FIFO would take the pairs and keep none of them.
    else if (!S_ISREG(info.st_mode)) error = EACCES;
    else if (writing && !created && hasNoWriteBits(info)) error = EACCES;
    else if (writing && (!lockDataFile(file) || !stillNamed(file.fd, fileName))) error = DataFileInUse;
    else if ((flags & O_TRUNC) && !created && ftruncate(file.fd, 0) != 0) error = errno;
    if (error != 0) {
        closeDataFile(file);
        return fail(file, error);
    }
    file.writable = writing;
    return true;
}

}  // namespace

bool openDataFile(DataFile& file, const std::string& fileName) { return openWith(file, fileName, O_RDONLY); }

bool openDataFileForWriting(DataFile& file, const std::string& fileName) {
    return openWith(file, fileName, O_RDWR);
}

bool createDataFile(DataFile& file, const std::string& fileName) {
    return openWith(file, fileName, O_RDWR | O_CREAT | O_TRUNC);
}

bool openDataFileForEditing(DataFile& file, const std::string& fileName) {
    if (openDataFileForWriting(file, fileName)) return true;
    const int refused = file.error;
    if (refused == DataFileInUse || !openDataFile(file, fileName)) return false;
    if (!lockDataFile(file) || !stillNamed(file.fd, fileName)) {
        closeDataFile(file);
        return fail(file, DataFileInUse);
    }
    file.readOnlyReason = refused;
    return true;
}

long recordCount(DataFile& file) {
    struct stat info;
    if (fstat(file.fd, &info) != 0) {
        file.error = errno;
        return -1;
    }
    return static_cast<long>(info.st_size / RecordBytes);
}

bool seekRecord(DataFile& file, long k) {
    long count = recordCount(file);
    if (count < 0) return false;
    if (k < 0 || k > count) return fail(file, EINVAL);
    file.position = k;
    return true;
}

bool readRecord(DataFile& file, DataRecord& record) {
    unsigned char buffer[RecordBytes];
    if (!readExactly(file, buffer, RecordBytes, static_cast<off_t>(file.position) * RecordBytes)) return false;
    record = decodeRecord(buffer);
    ++file.position;
    return true;
}

bool writeRecord(DataFile& file, const DataRecord& record) {
    unsigned char buffer[RecordBytes];
    encodeRecord(record, buffer);
    const off_t offset = static_cast<off_t>(file.position) * RecordBytes;
    ssize_t written;
    do {
        written = pwrite(file.fd, buffer, RecordBytes, offset);
    } while (written < 0 && errno == EINTR);
    if (written < 0) return fail(file, errno);
    if (written != RecordBytes) {
        // A torn record at the end would shift every later append: take it back.
        struct stat info;
        if (fstat(file.fd, &info) == 0 && info.st_size > offset && info.st_size < offset + RecordBytes &&
            ftruncate(file.fd, offset) != 0) {
        }
        return fail(file, ENOSPC);
    }
    ++file.position;
    return true;
}

void closeDataFile(DataFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
    file.position = 0;
    file.writable = false;
    file.readOnlyReason = 0;
}
