/*
 * Runs the developer testers on objects spawned from markup and reads what each one noted in its
 * findings or wrote to the log. The first group hands work between threads, so its tests wait in
 * real time or match only the parts of a finding that do not depend on timing. The second group
 * drives its testers from the test's thread, over databases, a timeout detector, crash reports and
 * cloned templates. Most testers have to prepare their own files or be started before a check says
 * anything, so the order of calls within a test matters.
 */
#include "data/ActiveRecord.h"
#include "devtools/testers/DBPerformanceTester.h"
#include "devtools/testers/DebugComponent.h"
#include "devtools/testers/HangScript.h"
#include "devtools/testers/MainThreadCaller.h"
#include "devtools/testers/PrefabPerformanceTester.h"
#include "devtools/testers/ProducerConsumerTester.h"
#include "devtools/testers/SceneUtils.h"
#include "devtools/testers/TimerTester.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/TimeoutDetector.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/threading/ThreadPool.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class TesterThreads : public EngineTest {
protected:
    // Spawns a fresh tester with short pauses, so that producers and consumer overlap within a few
    // frames.
    Handle<ProducerConsumerTester> Handoff()
    {
        return Spawn(
                   R"(<Object name="Handoff"><ProducerConsumerTester ProducerPause="5" ConsumerPause="20"/></Object>)")
            ->GetComponent<ProducerConsumerTester>();
    }
};

TEST_F(TesterThreads, TheProducersHandEveryActionToTheConsumerUntilItsStop)
{
    const auto tester = Handoff();
    tester->StartConsumer();
    tester->StartProducers();
    RunFrames(3);
    // The stop comes while actions may still be queued. How many are left depends on the threads,
    // so the last expectation matches the words and not the number.
    tester->StopConsumer();
    tester->CheckHandoff();
    const auto found = tester->Findings();
    EXPECT_THAT(found, Contains("200 of 200 producers appended their action"));
    EXPECT_THAT(found, Contains("1 consumers ended, 0 still running"));
    EXPECT_THAT(found, Contains(HasSubstr("left queued"))) << "every action drained or waiting";
}

TEST_F(TesterThreads, AStopWithoutAConsumerEndsTheNextOneAtItsFirstDrain)
{
    const auto tester = Handoff();
    // With no consumer running, the stop is remembered. The consumer started next meets it at its
    // first drain and ends instead of waiting for work.
    tester->StopConsumer();
    tester->StartConsumer();
    tester->CheckHandoff();
    EXPECT_THAT(tester->Findings(), Contains("1 consumers ended, 0 still running"));
    // Two consumers that wait on an empty queue end with the component.
    tester->StartConsumer();
    tester->StartConsumer();
    // Destroying the object has to wake both waiting consumers, or their threads would outlive the
    // component.
    DestroyNow(tester->GetObject());
    RunFrames();
}

TEST_F(TesterThreads, PoolWorkCallsBackOnTheMainThreadOnceItHasEnded)
{
    EXPECT_THROW(MainThreadCaller::EnqueueTask([] {}, [] {}), StateError) << "no caller has started";
    const auto caller = Spawn(R"(<Object><MainThreadCaller/></Object>)")->GetComponent<MainThreadCaller>();
    RunFrames();
    caller->EnqueueSamples();
    // One thread, kept busy by a loop until release is set, gives a task whose end the test
    // decides.
    ThreadPool pool({.Name = "Held", .MaxThreads = 1});
    std::atomic<bool> release = false;
    int heldCalls = 0;
    MainThreadCaller::EnqueueTask(pool.Queue([&] {
        while (!release)
            CurrentThread::Sleep(std::chrono::milliseconds(1));
    }),
                                  [&] { ++heldCalls; });
    // Waits until the sample tasks have left the list and the held one is the last. The pool works
    // in real time, so a fixed number of frames would not do.
    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return caller->TaskList.size() == 1;
    }));
    RunFrames(5);
    EXPECT_EQ(heldCalls, 0) << "work that has not ended waits, frame after frame";
    caller->CheckCallbacks();
    // The three callbacks are those of the samples; the held task's callback counts in heldCalls
    // and has not run yet.
    EXPECT_THAT(caller->Findings(), ElementsAre(HasSubstr("3 callbacks ran on the main thread")));
    release = true;
    ASSERT_TRUE(AwaitInRealTime([&] {
        RunFrames();
        return heldCalls == 1;
    }));
}

TEST_F(TesterThreads, OverlappingBatchesOfZipChecksCountDownOneCounterUnderItsLock)
{
    const auto debug =
        Spawn(R"(<Object><Debugging.DebugComponent/></Object>)")->GetComponent<Debugging::DebugComponent>();
    Directory::Create(DataFolder() + "/TestDownload");
    // Six archives whose text differs in length, from 5000 to 5005 characters, under the names
    // 0.bun to 5.bun.
    for (int file = 0; file < 6; ++file) {
        ZipWriter archive;
        archive.AddText("look.txt", std::string(5000 + file, 'x'));
        archive.Save(fmt::format("{}/TestDownload/{}.bun", DataFolder(), file));
    }
    // The second batch starts while workers of the first are still counting down.
    debug->TestDownloadedFilesThreaded();
    debug->TestDownloadedFilesThreaded();
    debug->CheckCounts();
    // The match starts after the leading number, so it leaves open how many files are still
    // counted, and pins the downloads and the damaged zips at zero.
    EXPECT_THAT(debug->Findings(), Contains(HasSubstr("files still counted; 0 downloads, 0 whole, in 0 attempts; 0 "
                                                      "damaged zips")));
}

class DevScenesTest : public EngineTest {};

TEST_F(DevScenesTest, TheDatabaseCopyKeepsEveryValueAndTheRepairEveryReadableLine)
{
    const auto debug =
        Spawn(R"(<Object><Debugging.DebugComponent/></Object>)")->GetComponent<Debugging::DebugComponent>();
    // Both operations run once before their files exist and must pass without a finding; only then
    // are the files made and the same calls repeated.
    debug->DBOps();
    debug->TestRepairDatabase();
    EXPECT_THAT(debug->Findings(), ElementsAre()) << "nothing to copy or mend yet";
    debug->MakeTestFiles();
    debug->DBOps();
    debug->TestRepairDatabase();
    // 1001 rows in groups of 500 make 500 + 500 + 1, hence three statements.
    EXPECT_THAT(debug->Findings(), Contains("copied 1 tables and 1 indexes in 3 statements, each as it was"))
        << "1001 rows in statements of 500, with empty values, quotes, bytes and an infinity as they were";
    EXPECT_THAT(debug->Findings(), Contains("the damaged preferences file gave 40 lines, 40 of them in the fix file"));
}

TEST_F(DevScenesTest, ADetectorWithoutForcedEnablingStaysUntilItIsStopped)
{
    const auto timer = Spawn(R"(<Object><TimerTester/></Object>)")->GetComponent<TimerTester>();
    timer->StartTimer();
    const auto first = timer->Detector;
    ASSERT_TRUE(first);
    timer->StartTimer();
    EXPECT_EQ(timer->Detector, first) << "a second start keeps the one it has";
    // Six seconds of frames pass without the detector firing or being replaced.
    RunSeconds(6);
    EXPECT_EQ(timer->Detector, first);
    EXPECT_EQ(first->Counter(), 0) << "it never fired";
    // Stopping clears the detector, so the next start has to make a new one and not bring back the
    // old.
    timer->StopTimer();
    EXPECT_FALSE(timer->Detector);
    timer->StartTimer();
    EXPECT_TRUE(timer->Detector && timer->Detector != first);
}

TEST_F(DevScenesTest, TheTestExceptionReachesTheCrashReportsOnceInSixtyOneCalls)
{
    const auto hang = Spawn(R"(<Object><HangScript/></Object>)")->GetComponent<HangScript>();
    RunFrames();
    hang->CountReports();
    // With one report in 61 calls, 121 calls hold two at most: a third would come 122 calls after
    // the first and need 123.
    EXPECT_THAT(hang->Findings(), ElementsAre("121 calls sent 2 test exceptions to the crash reports"));
}

TEST_F(DevScenesTest, ASceneWithoutGridControllersAndARunOfNoClonesAreToldAsSuch)
{
    const auto check = Spawn(R"(<Object><SceneUtils/></Object>)")->GetComponent<SceneUtils>();
    check->Check();
    EXPECT_THAT(check->Findings(), ElementsAre("Object count:0"));

    std::vector<std::string> lines;
    // The subscription lasts as long as this variable, and it has to be in place before the calls
    // whose lines are checked.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    const auto timer =
        Spawn(R"(<Object><PrefabPerformanceTester Count="0"/></Object>)")->GetComponent<PrefabPerformanceTester>();
    timer->InstantiateTestPrefab();
    EXPECT_TRUE(lines.empty()) << "without a template nothing is timed";
    timer->PrefabForTest = "placeables/Stool";
    // A count of zero still goes through the timing: no copies are made, but the line with the
    // time is written.
    timer->InstantiateTestPrefab();
    EXPECT_EQ(timer->Copies(), 0);
    EXPECT_THAT(lines, Contains(HasSubstr("Instantiate time:")));
}

TEST_F(DevScenesTest, AnEmptyTableIsCountedWithoutColumnsAndTheLargestYearIsStillTold)
{
    const auto tester =
        Spawn(R"(<Object><DBPerformanceTester Brand="nobody"/></Object>)")->GetComponent<DBPerformanceTester>();
    tester->MakeTestDatabases();
    // Empties the table after the files are made and before the tester connects, so the query
    // meets a table that exists but has no rows.
    New<SQLite::SQLiteConnection>(DataFolder() + "/" + tester->UserDatabase)->Execute("DELETE FROM user_unlock_item");
    std::vector<std::string> lines;
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    tester->ConnectDatabase();
    tester->DoQuery();
    tester->TestAddRange();
    EXPECT_THAT(lines, Contains("NumRows:0"));
    // With no row to read, there is no column count to tell, so that line must be missing and not
    // show zero.
    EXPECT_THAT(lines, testing::Not(Contains(HasSubstr("Num Columns:"))));
    EXPECT_THAT(lines, Contains(HasSubstr("AddRange Query Time:")));
    EXPECT_THAT(lines, Contains("Year:9999"));
    EXPECT_THAT(tester->Findings().back(), HasSubstr("0 contests of the brand \"nobody\""));
}

TEST_F(DevScenesTest, TheDatabaseTestersReadAlikeAndPutTheGamesConnectionBack)
{
    const auto tester = Spawn(R"(<Object><DBPerformanceTester/></Object>)")->GetComponent<DBPerformanceTester>();
    // Called before ConnectDatabase on purpose: it notes what is needed instead of failing.
    tester->ModifyAppDB();
    EXPECT_THAT(tester->Findings(), ElementsAre(HasSubstr("run ConnectDatabase first")));
    tester->MakeTestDatabases();
    tester->ConnectDatabase();
    tester->DoQuery();
    EXPECT_THAT(tester->Findings().back(), HasSubstr("1001 unlock items of 8 columns, 101 empty values left at their "
                                                     "defaults, as the typed read"));

    // Stands for the game's own database, an empty file set as the current connection. ModifyAppDB
    // has to use another one for its saves and put this one back afterwards.
    const auto game = New<SQLite::SQLiteConnection>(DataFolder() + "/game.db");
    Vessa::Data::IDataAccessObject::SetCurrentConnection(game);
    tester->ModifyAppDB();
    EXPECT_EQ(Vessa::Data::IDataAccessObject::CurrentConnection(), game) << "the game's rows save where they did";
    EXPECT_THAT(tester->Findings().back(), HasSubstr("saved 4 contests into the game data"));
    // The schema table lists every table and index of a file, so zero means that not even an empty
    // table was made here.
    EXPECT_EQ(game->ExecuteScalar<int>("SELECT count(*) FROM sqlite_master"), 0) << "nothing went into the game's file";
    // The current connection is shared by the whole process, so it is cleared before the next
    // test.
    Vessa::Data::IDataAccessObject::SetCurrentConnection(nullptr);
}

}
