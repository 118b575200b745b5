#pragma once

// A neighbour that keeps the disk busy, as another program saving its work does: a thread that writes a file and
// waits for the disk to hold it, again and again, on the disk of the benchmarks' temporary files. Frames measured
// beside it show what the game's own waits for the disk cost when they queue behind another's.

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class BusyDisk {
public:
    /// Each round writes so many bytes and syncs them.
    static constexpr size_t RoundBytes = 256 * 1024;

    BusyDisk()
        : _path((std::filesystem::temp_directory_path() / ("qoxa-busy-disk-" + std::to_string(getpid()))).string())
    {
        _thread = std::thread([this] { Run(); });
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;
    ~BusyDisk()
    {
        _stop = true;
        _thread.join();
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }

    /// The syncs made so far.
    long Syncs() const { return _syncs; }

private:
    void Run()
    {
        const int fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const std::vector<char> bytes(RoundBytes, 'n');
        // Over the same 4 MiB again and again, so that the file neither grows nor stays in place unwritten.
        constexpr off_t Span = 16 * RoundBytes;
        for (off_t at = 0; !_stop; at = (at + static_cast<off_t>(RoundBytes)) % Span) {
            if (::pwrite(fd, bytes.data(), bytes.size(), at) < 0 || ::fdatasync(fd) != 0)
                break;
            ++_syncs;
        }
        ::close(fd);
    }

    const std::string _path;
    std::atomic<bool> _stop = false;
    std::atomic<long> _syncs = 0;
    std::thread _thread;
};
