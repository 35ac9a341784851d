// The files of the subcommands: inputs that never block, outputs that appear
// whole or not at all and leave nothing behind when the program is stopped.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include "pc/stop_signals.h"
#include "shell/cli.h"

namespace {

// Every signal that would end the program: the stop signals and the fatal ones.
struct SignalList {
    int signals[3 + FatalSignalRoom];
    int count = 0;
};
const SignalList& cleanupSignals() {
    static const SignalList list = [] {
        SignalList l;
        for (int s : StopSignals) l.signals[l.count++] = s;
        int fatal[FatalSignalRoom];
        const int n = fatalSignals(fatal);
        for (int i = 0; i < n; ++i) l.signals[l.count++] = fatal[i];
        return l;
    }();
    return list;
}
struct sigaction PreviousActions[3 + FatalSignalRoom];
bool HandlersInstalled[3 + FatalSignalRoom];
// The open WholeFile's temporary file, as the signal handler needs it.
char ArmedPath[PATH_MAX];
volatile sig_atomic_t Armed = 0;

void removeAndEnd(int signalNumber) {
    removeOpenTemporaryFile();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);   // delivered, with its default effect, when this returns
}

void installHandlers() {
    const SignalList& list = cleanupSignals();
    for (int i = 0; i < list.count; ++i) {
        HandlersInstalled[i] = false;
        if (sigaction(list.signals[i], nullptr, &PreviousActions[i]) != 0) continue;
        // A signal the caller ignores (nohup) stays ignored.
        if (!(PreviousActions[i].sa_flags & SA_SIGINFO) && PreviousActions[i].sa_handler == SIG_IGN) continue;
        struct sigaction action = {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        HandlersInstalled[i] = sigaction(list.signals[i], &action, nullptr) == 0;
    }
}

void restoreHandlers() {
    const SignalList& list = cleanupSignals();
    for (int i = 0; i < list.count; ++i)
        if (HandlersInstalled[i]) sigaction(list.signals[i], &PreviousActions[i], nullptr);
}

// Blocks the cleanup signals while the temporary file and ArmedPath change together.
struct SignalsHeld {
    sigset_t previous;
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        const SignalList& list = cleanupSignals();
        for (int i = 0; i < list.count; ++i) sigaddset(&held, list.signals[i]);
        pthread_sigmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (done == 0) errno = EIO;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void releaseLock(WholeFile& file) {
    if (file.lockFd >= 0) close(file.lockFd);
    file.lockFd = -1;
}

bool fail(std::string& error, const std::string& what, int code) {
    error = what + ": " + std::strerror(code);
    return false;
}

}  // namespace

void removeOpenTemporaryFile() {
    if (Armed) {
        unlink(ArmedPath);
        Armed = 0;
    }
}

int openInputFile(const std::string& path, const CliStreams& io) {
    if (path == "-") return STDIN_FILENO;
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        cliError(io, CliBadData, "cannot open %s: %s", path.c_str(), std::strerror(errno));
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        cliError(io, CliBadData, "cannot open %s: not a regular file", path.c_str());
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readWholeFile(const std::string& path, std::string& content, const CliStreams& io) {
    const int fd = openInputFile(path, io);
    if (fd < 0) return false;
    content.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            cliError(io, CliBadData, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            ok = false;
        }
        if (got <= 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    if (fd != STDIN_FILENO) close(fd);
    return ok;
}

bool beginWholeFile(const std::string& target, bool replace, WholeFile& file, std::string& error) {
    file = WholeFile{};
    file.name = file.destination = target;
    file.replace = replace;
    mode_t mode = 0666;   // less the umask, for a new file
    struct stat info;
    if (lstat(target.c_str(), &info) == 0) {
        if (!replace) {
            error = target + " exists already (--force replaces it)";
            return false;
        }
        if (S_ISLNK(info.st_mode)) {
            char* real = realpath(target.c_str(), nullptr);
            if (!real) return fail(error, "cannot write " + target, errno);
            file.destination = real;
            std::free(real);
            if (stat(file.destination.c_str(), &info) != 0) return fail(error, "cannot write " + target, errno);
        }
        if (!S_ISREG(info.st_mode)) {
            error = "cannot write " + target + ": not a regular file";
            return false;
        }
        if ((info.st_mode & 0222) == 0 || access(file.destination.c_str(), W_OK) != 0) {
            error = "cannot write " + target + ": the file is write-protected";
            return false;
        }
        mode = info.st_mode & 0777;
        file.lockFd = holdDataFileLock(file.destination);
        if (file.lockFd < 0) {
            if (errno == DataFileInUse) error = "cannot write " + target + ": another program is writing it";
            else fail(error, "cannot write " + target, errno);
            return false;
        }
    }
    // A short name of its own, so a target of any legal length leaves room for it.
    const std::string folder = folderOf(file.destination);
    installHandlers();
    for (int attempt = 0; file.fd < 0 && attempt < 100; ++attempt) {
        file.temporary = folder + "/tarquenel-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        if (file.temporary.size() >= sizeof ArmedPath) {
            restoreHandlers();
            releaseLock(file);
            return fail(error, "cannot write " + target, ENAMETOOLONG);
        }
        SignalsHeld held;
        file.fd = open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            std::memcpy(ArmedPath, file.temporary.c_str(), file.temporary.size() + 1);
            Armed = 1;
        } else if (errno != EEXIST) {
            const int code = errno;
            restoreHandlers();
            releaseLock(file);
            return fail(error, "cannot create a file beside " + target, code);
        }
    }
    if (file.fd < 0) {
        restoreHandlers();
        releaseLock(file);
        return fail(error, "cannot create a file beside " + target, EEXIST);
    }
    if (mode != 0666) fchmod(file.fd, mode);   // a replaced file keeps its permissions
    return true;
}

bool writeWholeFile(WholeFile& file, const void* data, size_t size, std::string& error) {
    if (writeAll(file.fd, static_cast<const unsigned char*>(data), size)) return true;
    const int code = errno;
    abandonWholeFile(file);
    return fail(error, "cannot write " + file.name, code);
}

void abandonWholeFile(WholeFile& file) {
    if (file.fd < 0) return;
    close(file.fd);
    file.fd = -1;
    {
        SignalsHeld held;
        unlink(file.temporary.c_str());
        Armed = 0;
    }
    restoreHandlers();
    releaseLock(file);
}

bool finishWholeFile(WholeFile& file, std::string& error) {
    const std::string& target = file.destination;
    if (fsync(file.fd) != 0) {
        const int code = errno;
        abandonWholeFile(file);
        return fail(error, "cannot write " + file.name, code);
    }
    const int closed = close(file.fd);
    const int closeCode = errno;
    file.fd = -1;
    int placed = -1, code = closeCode;
    {
        SignalsHeld held;
        if (closed == 0) {
            placed = file.replace ? rename(file.temporary.c_str(), target.c_str())
                                  : renameat2(AT_FDCWD, file.temporary.c_str(), AT_FDCWD, target.c_str(),
                                              RENAME_NOREPLACE);
            if (placed != 0 && !file.replace && (errno == EINVAL || errno == ENOSYS)) {
                // A file system without the no-replace rename: a hard link refuses an existing name too.
                placed = link(file.temporary.c_str(), target.c_str());
                if (placed == 0) unlink(file.temporary.c_str());
            }
            code = errno;
        }
        if (placed != 0) unlink(file.temporary.c_str());
        Armed = 0;
    }
    restoreHandlers();
    releaseLock(file);
    if (placed != 0) {
        if (code == EEXIST) {
            error = file.name + " exists already (--force replaces it)";
            return false;
        }
        return fail(error, "cannot write " + file.name, code);
    }
    const int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool writeFileWhole(const std::string& target, const std::string& bytes, bool replace, std::string& error) {
    WholeFile file;
    return beginWholeFile(target, replace, file, error) && writeWholeFile(file, bytes.data(), bytes.size(), error) &&
           finishWholeFile(file, error);
}
