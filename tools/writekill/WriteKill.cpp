// Loaded before the game with LD_PRELOAD, this counts the writes to the save and to the preferences, and kills the
// process inside one of them, so that a test can start the game again on exactly what such a kill leaves.
//   QOXA_WRITE_KILL=N    kill at the Nth write: an odd N after half of its bytes reached the file (or, through
//                        fwrite, the stream's buffer, which is then flushed), an even N before any did. Unset or 0:
//                        only count.
//   QOXA_WRITE_LOG=FILE  one line for each write, "N FILE BYTES", and "commit N" where a commit ends: where a
//                        rollback journal is emptied, or where the page of a log's frame that ends a transaction has
//                        been written.
//   QOXA_WRITE_STATES=DIR  at the end of each frame in which something was committed, a copy of both databases and
//                        their journals and logs as DIR/N/, N counting commits: the states between whole actions that
//                        an uninterrupted run passes through. The game calls QoxaSaveBetweenActions at each frame's
//                        end.
// The watched files are both databases with their journals and write-ahead logs, the preferences' settings.json and
// the restore's journal, and the drafts of each: the restore's "NAME.restored" and the one-step writer's
// "NAME.PID-N.tmp". The logs' shared memory is not watched: SQLite builds it again from the log when the first
// connection opens after a kill. A rename that puts one of them in place counts as a write too, "N FILE renamed": an
// odd N kills after it, an even N before it.
//   QOXA_RENAME_KILL=N   kill right after the Nth rename of a restore's draft ("NAME.restored", of any file) into
//                        place: between two of the renames that install a backup.
//
// What a power loss would take away is noted too, for every file under a folder:
//   QOXA_POWER_ROOT=FOLDER  the folder, as an absolute path without links;
//   QOXA_POWER_LOG=DIR     DIR/log gets a line for each change to a file under it that the disk may not hold yet,
//                          with what it replaced in DIR/N, and for each sync, rename and delete. A kill from outside
//                          leaves it as it was at the kill; tools/powerloss.sh makes from it a copy of the folder as
//                          a power loss at that moment could leave it.
// Lines: "undo N SIZE OFFSET FILE" (before a write or a truncation: the file was SIZE bytes long and held DIR/N at
// OFFSET), "dirty FILE" (written through a stream, whose bytes are not seen), "synced FILE" ("synced *" for all),
// "renamed FROM TO", "deleted FILE".
// Only plain system calls are used inside, and none that this file itself replaces.
//
// And one moment that is no write:
//   QOXA_LOAD_SIGNAL=N   send the process signal N as the shim is loaded: while the libraries' constructors run,
//                        before any of the game's own code, as a signal that comes that early would.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A log before its database: copied in this order while a checkpoint writes the database, the pair still reads as
// the log's last commit, since the log keeps every page that the checkpoint writes until the next write restarts it.
constexpr const char* Watched[] = {"/user.db-wal",        "/user.db",        "/user.db-journal",
                                   "/playerPrefs.db-wal", "/playerPrefs.db", "/playerPrefs.db-journal",
                                   "/settings.json",      "/restore.journal"};

std::atomic<long> writes{0};
std::atomic<long> commits{0};
std::recursive_mutex mutex;
/// The folder of the databases, once a commit has named it.
std::string folder;
long shown = 0;

long Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0;
}

std::string PathOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

bool EndsWith(const std::string& text, const char* end)
{
    const size_t size = std::strlen(end);
    return text.size() >= size && text.compare(text.size() - size, size, end) == 0;
}

/// The file that a draft stands for: "NAME.PID-N.tmp" and "NAME.restored" lose their ends.
std::string Drafted(std::string path)
{
    if (EndsWith(path, ".tmp")) {
        const size_t dot = path.rfind('.', path.size() - 5);
        if (dot != std::string::npos && path.find('-', dot) != std::string::npos &&
            path.find('/', dot) == std::string::npos)
            path.resize(dot);
    }
    if (EndsWith(path, ".restored"))
        path.resize(path.size() - std::strlen(".restored"));
    return path;
}

bool IsWatched(const std::string& path)
{
    const std::string file = Drafted(path);
    for (const char* name : Watched)
        if (EndsWith(file, name))
            return true;
    return false;
}

int OpenAppending(const char* file)
{
    return int(syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
}

void Log(const std::string& line)
{
    const char* file = std::getenv("QOXA_WRITE_LOG");
    if (!file)
        return;
    const int fd = OpenAppending(file);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    syscall(SYS_write, fd, text.data(), text.size());
    syscall(SYS_close, fd);
}

void Copy(const std::string& from, const std::string& to)
{
    const int in = int(syscall(SYS_openat, AT_FDCWD, from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in < 0)
        return;
    const int out = int(syscall(SYS_openat, AT_FDCWD, to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    char buffer[65536];
    for (ssize_t got; out >= 0 && (got = ssize_t(syscall(SYS_read, in, buffer, sizeof buffer))) > 0;)
        syscall(SYS_write, out, buffer, size_t(got));
    syscall(SYS_close, in);
    if (out >= 0)
        syscall(SYS_close, out);
}

/// A journal emptied, or the last frame of a transaction written to a log: the transaction of its database has ended.
void Committed(const std::string& journal)
{
    const long number = ++commits;
    Log("commit " + std::to_string(number));
    folder = journal.substr(0, journal.rfind('/') + 1);
}

/// The logs whose last frame header written ends a transaction, so that the page which follows it commits.
std::set<std::string> committing;

/// After a write to a log: SQLite writes each frame as its 24-byte header (whose second big-endian word, the size of
/// the database after a commit, is not 0 only in the transaction's last frame) and then its page.
void NoteLogWrite(const std::string& path, const void* data, size_t size, long long offset, ssize_t written)
{
    if (!EndsWith(path, "-wal") || written != ssize_t(size))
        return;
    constexpr size_t FrameHeader = 24, LogHeader = 32;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size == FrameHeader && offset >= static_cast<long long>(LogHeader)) {
        if (bytes[4] | bytes[5] | bytes[6] | bytes[7])
            committing.insert(path);
        else
            committing.erase(path);
    } else if (size > FrameHeader && committing.erase(path)) {
        Committed(path);
    }
}

// The power log.

const std::string& PowerRoot()
{
    static const std::string root = [] {
        const char* value = std::getenv("QOXA_POWER_ROOT");
        return std::getenv("QOXA_POWER_LOG") && value && *value ? std::string(value) + "/" : std::string();
    }();
    return root;
}

bool IsTracked(const std::string& path)
{
    return !PowerRoot().empty() && path.starts_with(PowerRoot());
}

long undos = 0;
/// The files that a "dirty" line has named since they were last synced, renamed or deleted.
std::set<std::string> dirty;

void Note(const std::string& line)
{
    static const int fd = OpenAppending((std::string(std::getenv("QOXA_POWER_LOG")) + "/log").c_str());
    const std::string text = line + "\n";
    if (fd >= 0)
        syscall(SYS_write, fd, text.data(), text.size());
}

/// Before the bytes from `offset` to `end` of the file change: what they were, and how long the file was.
void KeepBefore(int fd, const std::string& path, long long offset, long long end)
{
    struct stat status{};
    if (syscall(SYS_fstat, fd, &status) != 0)
        return;
    const long long size = status.st_size;
    const long number = ++undos;
    const std::string kept = std::string(std::getenv("QOXA_POWER_LOG")) + "/" + std::to_string(number);
    const int out = int(syscall(SYS_openat, AT_FDCWD, kept.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out < 0)
        return;
    char buffer[65536];
    for (long long at = offset; at < std::min(end, size);) {
        const ssize_t got = ssize_t(
            syscall(SYS_pread64, fd, buffer, size_t(std::min<long long>(sizeof buffer, std::min(end, size) - at)), at));
        if (got <= 0)
            break;
        syscall(SYS_write, out, buffer, size_t(got));
        at += got;
    }
    syscall(SYS_close, out);
    Note("undo " + std::to_string(number) + " " + std::to_string(size) + " " + std::to_string(offset) + " " + path);
}

void NoteWrite(int fd, const std::string& path, long long offset, size_t size)
{
    if (!IsTracked(path))
        return;
    const std::scoped_lock lock(mutex);
    if (offset < 0) {
        const int flags = int(syscall(SYS_fcntl, fd, F_GETFL));
        struct stat status{};
        if ((flags & O_APPEND) && syscall(SYS_fstat, fd, &status) == 0)
            offset = status.st_size;
        else
            offset = static_cast<long long>(syscall(SYS_lseek, fd, 0, SEEK_CUR));
    }
    if (offset >= 0)
        KeepBefore(fd, path, offset, offset + (long long)size);
}

void NoteSynced(int fd)
{
    const std::string path = fd > 2 ? PathOf(fd) : std::string();
    if (!IsTracked(path))
        return;
    const std::scoped_lock lock(mutex);
    dirty.erase(path);
    Note("synced " + path);
}

/// An absolute path, without links in its folder, for a name given relative to `at`.
std::string Resolved(int at, const char* name)
{
    if (PowerRoot().empty() || !name)
        return {};
    std::string path(name);
    if (!path.starts_with('/')) {
        std::string base;
        if (at == AT_FDCWD) {
            char cwd[4096];
            if (syscall(SYS_getcwd, cwd, sizeof cwd) <= 0)
                return {};
            base = cwd;
        } else {
            base = PathOf(at);
        }
        path = base + "/" + path;
    }
    const size_t slash = path.rfind('/');
    char real[4096];
    const std::string parent = path.substr(0, slash);
    if (!::realpath(parent.empty() ? "/" : parent.c_str(), real))
        return {};
    return std::string(real) + path.substr(slash);
}

/// Counts a write to a watched file and, at the chosen one, kills the process inside it.
template <typename Write> ssize_t Count(int fd, const void* data, size_t size, long long offset, Write write)
{
    const std::string path = fd > 2 ? PathOf(fd) : std::string();
    NoteWrite(fd, path, offset, size);
    if (!IsWatched(path))
        return write(data, size);
    const std::scoped_lock lock(mutex);
    const long number = ++writes;
    Log(std::to_string(number) + " " + path + " " + std::to_string(size));
    if (number == Setting("QOXA_WRITE_KILL")) {
        if (number % 2 == 1 && size > 1)
            write(data, size / 2);
        syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
    }
    const ssize_t written = write(data, size);
    NoteLogWrite(path, data, size, offset, written);
    return written;
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[gnu::constructor]] void SignalAtLoad()
{
    if (const long signal = Setting("QOXA_LOAD_SIGNAL"); signal > 0)
        syscall(SYS_kill, syscall(SYS_getpid), signal);
}

}

extern "C" {

void QoxaSaveBetweenActions()
{
    const std::scoped_lock lock(mutex);
    const char* states = std::getenv("QOXA_WRITE_STATES");
    if (!states || commits == shown || folder.empty())
        return;
    shown = commits;
    const std::string target = std::string(states) + "/" + std::to_string(shown) + "/";
    syscall(SYS_mkdirat, AT_FDCWD, states, 0755);
    syscall(SYS_mkdirat, AT_FDCWD, target.c_str(), 0755);
    for (const char* name : Watched)
        Copy(folder + (name + 1), target + (name + 1));
}

ssize_t write(int fd, const void* data, size_t size)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return Count(fd, data, size, -1, [&](const void* bytes, size_t count) { return next(fd, bytes, count); });
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Count(fd, data, size, offset,
                 [&](const void* bytes, size_t count) { return next(fd, bytes, count, offset); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    static const auto next = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    const int fd = ::fileno(stream);
    const std::string path = fd > 2 ? PathOf(fd) : std::string();
    if (IsTracked(path)) {
        const std::scoped_lock lock(mutex);
        if (dirty.insert(path).second)
            Note("dirty " + path);
    }
    if (!IsWatched(path) || size == 0 || count == 0)
        return next(data, size, count, stream);
    const std::scoped_lock lock(mutex);
    const long number = ++writes;
    const size_t bytes = size * count;
    Log(std::to_string(number) + " " + path + " " + std::to_string(bytes));
    if (number == Setting("QOXA_WRITE_KILL")) {
        if (number % 2 == 1 && bytes > 1) {
            next(data, 1, bytes / 2, stream);
            ::fflush(stream);
        }
        syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
    }
    return next(data, size, count, stream);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    const std::string path = fd > 2 ? PathOf(fd) : std::string();
    if (IsTracked(path)) {
        const std::scoped_lock lock(mutex);
        KeepBefore(fd, path, length, 1LL << 62);
    }
    const int result = next(fd, length);
    if (result == 0 && length == 0 && IsWatched(path) && EndsWith(path, "-journal")) {
        const std::scoped_lock lock(mutex);
        Committed(path);
    }
    return result;
}

int ftruncate(int fd, off_t length)
{
    return ftruncate64(fd, length);
}

int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    const int result = next(fd);
    if (result == 0)
        NoteSynced(fd);
    return result;
}

int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    const int result = next(fd);
    if (result == 0)
        NoteSynced(fd);
    return result;
}

void sync()
{
    static const auto next = Next<void (*)()>("sync");
    next();
    if (!PowerRoot().empty()) {
        const std::scoped_lock lock(mutex);
        dirty.clear();
        Note("synced *");
    }
}

int syncfs(int fd)
{
    static const auto next = Next<int (*)(int)>("syncfs");
    const int result = next(fd);
    if (result == 0 && !PowerRoot().empty()) {
        const std::scoped_lock lock(mutex);
        dirty.clear();
        Note("synced *");
    }
    return result;
}

int renameat2(int fromAt, const char* from, int toAt, const char* to, unsigned flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const std::string source = Resolved(fromAt, from), target = Resolved(toAt, to);
    const std::scoped_lock lock(mutex);
    // A rename that puts a watched file or its draft in place counts as a write: killed at an odd one after it, at
    // an even one before it.
    const std::string named = to ? (std::strchr(to, '/') ? to : "/" + std::string(to)) : std::string();
    const std::string drafted = from ? (std::strchr(from, '/') ? from : "/" + std::string(from)) : std::string();
    bool killAfter = false, killBefore = false;
    if (IsWatched(named) || IsWatched(drafted)) {
        const long number = ++writes;
        Log(std::to_string(number) + " " + named + " renamed");
        if (number == Setting("QOXA_WRITE_KILL"))
            (number % 2 == 1 ? killAfter : killBefore) = true;
    }
    static long restored = 0;
    if (EndsWith(drafted, ".restored") && ++restored == Setting("QOXA_RENAME_KILL"))
        killAfter = true;
    if (killBefore)
        syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
    const int result = next(fromAt, from, toAt, to, flags);
    if (result == 0 && (IsTracked(source) || IsTracked(target))) {
        dirty.erase(source);
        dirty.erase(target);
        Note("renamed " + source + " " + target);
    }
    if (killAfter)
        syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
    return result;
}

int renameat(int fromAt, const char* from, int toAt, const char* to)
{
    return renameat2(fromAt, from, toAt, to, 0);
}

int rename(const char* from, const char* to)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, 0);
}

int unlinkat(int at, const char* name, int flags)
{
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    const std::string path = Resolved(at, name);
    const std::scoped_lock lock(mutex);
    const int result = next(at, name, flags);
    if (result == 0 && IsTracked(path)) {
        dirty.erase(path);
        Note("deleted " + path);
    }
    return result;
}

int unlink(const char* name)
{
    return unlinkat(AT_FDCWD, name, 0);
}
}
