/*
 * Tests a list of download targets that can be looked up by address or by path, and a runner that
 * works through coroutines one after another. The list test takes a single list from filling to
 * emptying, so its later counts and lookups depend on the earlier adds and removals. The runner
 * test adds three coroutines that count their steps in the test's own integers, which show how far
 * each has come.
 */
#include "net/NetworkTest.h"
#include "net/download/HttpDownloadTarget.h"
#include "net/download/HttpRequestDownloader.h"
#include "runtime/Error.h"
#include "runtime/Log.h"

#include <gtest/gtest.h>

using namespace Vessa::Net;

TEST(DownloadTargets, AreFoundByAddressAndByPathAndNeitherIsListedTwice)
{
    HttpDownloadTargetList list;
    list.Add("https://cdn/a.png", "art/a.png");
    list.Add("https://cdn/b.png");
    // With no address, this target is left out of Count() and ToList(), yet Contains() still finds
    // it after the other two are removed.
    list.Add({.Source = "", .Destination = "art/local.png"});
    EXPECT_EQ(list.Count(), 2) << "the targets that have an address";
    EXPECT_EQ(list.GetByDestination("art/a.png").Source, "https://cdn/a.png");
    EXPECT_EQ(list.GetBySource("https://cdn/b.png").Destination, "");
    EXPECT_FALSE(list.ContainsDestination("")) << "a target without a path is found by its address only";
    EXPECT_THROW(list.GetBySource("https://cdn/missing.png"), KeyError);

    EXPECT_THROW(list.Add("https://cdn/a.png", "art/other.png"), KeyError);
    // Here the address is new and only the path clashes, so storing the address before checking
    // the path would show up in the next check.
    EXPECT_THROW(list.Add("https://cdn/c.png", "art/a.png"), KeyError);
    EXPECT_FALSE(list.ContainsSource("https://cdn/c.png")) << "a refused target leaves nothing behind";

    const auto listed = list.ToList();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].Source, "https://cdn/a.png") << "in the order they were added";
    EXPECT_EQ(list.ToQueue().back().Source, "https://cdn/b.png");

    // The address is listed, but under another path, so nothing may be removed.
    EXPECT_FALSE(list.Remove({.Source = "https://cdn/a.png", .Destination = "art/elsewhere.png"}));
    EXPECT_TRUE(list.Remove({.Source = "https://cdn/b.png"})) << "one without a path goes by its address";
    EXPECT_TRUE(list.Remove({.Source = "https://cdn/a.png", .Destination = "art/a.png"}));
    EXPECT_FALSE(list.ContainsDestination("art/a.png"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.ToList().empty());
    EXPECT_TRUE(list.Contains({.Source = "", .Destination = "art/local.png"}));
}

namespace {

// The count is 1 at the yield and 2 at a normal end; a failing routine stays at 1. The integer
// must outlive the routine.
Routine Counting(int* steps, bool fails)
{
    ++*steps;
    co_yield Nothing{};
    if (fails) {
        try {
            // Thrown first so that the second error arises while this one is handled; the report
            // must hold both texts.
            throw Error("the connection was reset");
        } catch (const Error&) {
            throw Error("the server went away");
        }
    }
    ++*steps;
}

}

class RoutineRunnerTest : public NetworkTest {};

TEST_F(RoutineRunnerTest, RunsEachRoutineToItsEndInTurnAndGoesOnAfterOneThatFails)
{
    const auto runner = HttpRequestDownloader::Instance();
    EXPECT_EQ(runner->GetObject()->Name(), "HttpRequestDownloader");
    EXPECT_EQ(HttpRequestDownloader::Instance(), runner);
    int first = 0, second = 0, third = 0;
    runner->AddEnumerator(Counting(&first, false));
    runner->AddEnumerator(Counting(&second, true));
    runner->AddEnumerator(Counting(&third, false));
    ASSERT_TRUE(RunUntil([&] { return first == 2; }));
    EXPECT_EQ(second, 0) << "one at a time";
    ASSERT_TRUE(RunUntil([&] { return third == 2; }));
    EXPECT_EQ(second, 1) << "the failing routine ended where it threw";
    const auto faults = Faults::Take();
    ASSERT_EQ(faults.size(), 1);
    EXPECT_NE(faults[0].find("the server went away"), std::string::npos) << "and was reported";
    EXPECT_NE(faults[0].find("the connection was reset"), std::string::npos) << "with its full text";
}
