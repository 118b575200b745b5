/*
 * Lowers the process's limit on file size for the object's lifetime, then puts the old limit and
 * signal handler back.
 */
#include "support/FullDisk.h"

#include "runtime/Error.h"

#include <cerrno>
#include <cstring>

FullDisk::FullDisk(uint64_t room)
{
    if (getrlimit(RLIMIT_FSIZE, &_before) != 0)
        throw StateError("the limit on a file's size cannot be read: {}", std::strerror(errno));
    _signal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes: an unprivileged process could not raise a lowered hard limit
    // again.
    const rlimit full{static_cast<rlim_t>(room), _before.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &full) != 0) {
        std::signal(SIGXFSZ, _signal);
        throw StateError("the limit on a file's size cannot be set: {}", std::strerror(errno));
    }
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &_before);
    std::signal(SIGXFSZ, _signal);
}
