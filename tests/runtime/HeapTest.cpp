/*
 * Measures that freed pages leave the resident set, and drives HeapTrimmer with made-up times to
 * pin when it agrees to trim. TrimIfDue answers at once, while the trim is counted later on the
 * trimmer's own thread, so the second test waits for the count after each agreed call.
 */
#include "runtime/Heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(Heap, FreedMemoryInsideTheHeapLeavesTheResidentSetOnceItsPagesAreGivenBack)
{
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "The sanitizers' allocators keep what is freed aside, and have heaps of their own.";
#endif
    // Blocks small enough to stay in the heap, touched so that they are resident, then all freed but one above them,
    // which keeps the heap's top where it is: the heap gives back nothing of itself.
    constexpr std::size_t block = 64 * 1024, blocks = 640;
    std::vector<std::unique_ptr<char[]>> freed;
    for (std::size_t count = 0; count < blocks; ++count) {
        freed.push_back(std::make_unique<char[]>(block));
        std::memset(freed.back().get(), 1, block);
    }
    const auto above = std::make_unique<char[]>(block);
    std::memset(above.get(), 1, block);
    freed.clear();
    // Taken after the frees, so that only the drop made by the next call counts: of 640 blocks of
    // 64 KiB, 40 MiB in all, more than 30 MiB must go.
    const std::int64_t before = Heap::ResidentBytes();
    Heap::GiveBackFreePages();
    EXPECT_LT(Heap::ResidentBytes(), before - std::int64_t(blocks * block * 3 / 4));
    EXPECT_EQ(above[block - 1], 1);
}

TEST(Heap, ATrimmerGivesThePagesBackOnItsThreadAtMostOnceAnIntervalButAtOnceAfterAFrameDrawnAlone)
{
    HeapTrimmer trimmer(1s);
    const HeapTrimmer::Clock::time_point start = HeapTrimmer::Clock::now();
    // A trim after a lone frame restarts the interval: the one at 1600 ms makes 2599 too early and
    // 2600 due. The last row shows that a lone frame needs no time to pass.
    const struct {
        HeapTrimmer::Clock::duration At;
        bool DrewAlone;
        bool Asks;
    } asks[] = {{0ms, false, true},     {0ms, false, false},  {999ms, false, false},  {1000ms, false, true},
                {1500ms, false, false}, {1600ms, true, true}, {1700ms, false, false}, {2599ms, false, false},
                {2600ms, false, true},  {2600ms, true, true}};
    int asked = 0;
    for (const auto& ask : asks) {
        EXPECT_EQ(trimmer.TrimIfDue(start + ask.At, ask.DrewAlone), ask.Asks) << ask.At.count();
        if (!ask.Asks)
            continue;
        ++asked;
        const auto until = HeapTrimmer::Clock::now() + 20s;
        while (trimmer.Trims() < asked && HeapTrimmer::Clock::now() < until)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(trimmer.Trims(), asked) << ask.At.count();
    }
}
