#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

/// The C library's heaps, as the process sees them.
namespace Heap {

/// Hands the system back each page that lies whole in freed memory, in every heap. What is freed stays with the heap
/// for later use and counts as resident until then, which the heap gives back of itself only at its top.
void GiveBackFreePages();
/// The process's resident memory.
std::int64_t ResidentBytes();

}

/// Gives the heaps' free pages back on a thread of its own, at most once an interval of real time, whenever it is
/// asked: the main thread asks and goes on, and waits at most for a heap that the thread is going through.
class HeapTrimmer {
public:
    using Clock = std::chrono::steady_clock;

    explicit HeapTrimmer(Clock::duration interval);
    ~HeapTrimmer();
    HeapTrimmer(const HeapTrimmer&) = delete;
    HeapTrimmer& operator=(const HeapTrimmer&) = delete;

    /// Asks for the pages if the interval has passed since it last asked, or if it never has, or at once when
    /// `drewAlone` says that a frame was drawn with none drawn just before it (a shot of a game without a window, or a
    /// window's first frame after a pause): what the driver took for that frame and freed at its end would otherwise
    /// stay resident until the interval is over, where a window drawing frame after frame uses it again at once.
    /// Answers whether it asked. Never waits for them.
    bool TrimIfDue(Clock::time_point now, bool drewAlone = false);
    /// How many times the pages have been given back.
    int Trims() const { return _trims.load(); }

private:
    void Run(const std::stop_token& stop);

    Clock::duration _interval;
    std::optional<Clock::time_point> _last;
    std::mutex _mutex;
    std::condition_variable_any _asked;
    bool _wanted = false;
    std::atomic<int> _trims = 0;
    std::jthread _thread;
};
