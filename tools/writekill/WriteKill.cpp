// Loaded before the game with LD_PRELOAD, this counts the writes to the save and to the preferences, and kills the
// process inside one of them, so that a test can start the game again on exactly what such a kill leaves.
//   QOXA_WRITE_KILL=N    kill at the Nth write: an odd N after half of its bytes reached the file, an even N before
//                        any did. Unset or 0: only count.
//   QOXA_WRITE_LOG=FILE  one line for each write, "N FILE BYTES", and "commit N" where a commit ends.
//   QOXA_WRITE_STATES=DIR  at the end of each frame in which something was committed, a copy of both databases and
//                        their journals as DIR/N/, N counting commits: the states between whole actions that an
//                        uninterrupted run passes through. The game calls QoxaSaveBetweenActions at each frame's end.
// Only plain system calls are used inside, and none that this file itself replaces.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char* Watched[] = {"/user.db", "/user.db-journal", "/playerPrefs.db", "/playerPrefs.db-journal"};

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

bool IsWatched(const std::string& path)
{
    for (const char* name : Watched)
        if (EndsWith(path, name))
            return true;
    return false;
}

void Log(const std::string& line)
{
    const char* file = std::getenv("QOXA_WRITE_LOG");
    if (!file)
        return;
    const int fd = int(syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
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

/// A journal emptied: the transaction of its database has ended.
void Committed(const std::string& journal)
{
    const long number = ++commits;
    Log("commit " + std::to_string(number));
    folder = journal.substr(0, journal.rfind('/') + 1);
}

/// Counts a write to a watched file and, at the chosen one, kills the process inside it.
template <typename Write> ssize_t Count(int fd, const void* data, size_t size, Write write)
{
    const std::string path = fd > 2 ? PathOf(fd) : std::string();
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
    return write(data, size);
}

template <typename Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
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
    return Count(fd, data, size, [&](const void* bytes, size_t count) { return next(fd, bytes, count); });
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return Count(fd, data, size, [&](const void* bytes, size_t count) { return next(fd, bytes, count, offset); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return pwrite64(fd, data, size, offset);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    const int result = next(fd, length);
    if (result == 0 && length == 0 && fd > 2) {
        const std::string path = PathOf(fd);
        if (IsWatched(path) && EndsWith(path, "-journal")) {
            const std::scoped_lock lock(mutex);
            Committed(path);
        }
    }
    return result;
}

int ftruncate(int fd, off_t length)
{
    return ftruncate64(fd, length);
}
}
