#pragma once

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

/// While it lives, no file that this process or a program it starts writes grows past `room` bytes, as on a full
/// disk: a write beyond that fails (its signal ignored, so that the write reports the failure rather than ending the
/// process), and what is already written stays. The limit and the signal's handling are as they were again at its
/// end.
class FullDisk {
public:
    explicit FullDisk(uint64_t room);
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();

private:
    rlimit _before{};
    void (*_signal)(int) = SIG_DFL;
};
