/*
 * Checks a log file that works as a ring: entries are added up to a limit of lines, and then the
 * oldest are overwritten in place. The tests write through a helper that moves a virtual clock on
 * after each entry, so every entry has its own date, and then compare the file's lines with the
 * line number the log would write next. Those dates matter beyond display, because a log started
 * on an existing file finds its oldest entry by them.
 */
#include "foundation/diagnostics/TransactionLog.h"
#include "runtime/io/File.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "support/Folders.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::string> LinesOf(const TransactionLog& log)
{
    return File::ReadAllLines(log.LogFilePath());
}

/// A log on a clock that runs a second an entry.
class TransactionLogTest : public testing::Test {
protected:
    TransactionLogTest() { Clock::UseVirtual(DateTime(2031, 4, 5, 6, 7, 8)); }
    // The clock is static, so it goes back to real time for the tests that follow.
    ~TransactionLogTest() override { Clock::UseReal(); }

    static void Write(TransactionLog& log, const std::string& message)
    {
        log.LogToTransactionFile(message);
        Clock::Advance(TimeSpan(0, 0, 1));
    }

    TemporaryFolder Folder;
};

}

TEST_F(TransactionLogTest, AFullRingOverwritesItsOldestEntryAndKeepsItsLength)
{
    TransactionLog log("CoinTransactionLog", "date,currency type,in/out,amount,from,balance", 10);
    EXPECT_EQ(log.Init(Folder.Path()), "");
    EXPECT_EQ(log.LogFilePath(), Folder / "CoinTransactionLog.dk");
    EXPECT_EQ(log.NextLogLine(), 0);
    for (int entry = 1; entry <= 10; ++entry)
        Write(log, fmt::format("coin,in,{},Quest,{}", entry, entry));
    auto lines = LinesOf(log);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "date,currency type,in/out,amount,from,balance");
    EXPECT_EQ(lines[1], "31-04-05 06:07:08,coin,in,1,Quest,1");
    EXPECT_EQ(lines[10], "31-04-05 06:07:17,coin,in,10,Quest,10");
    EXPECT_EQ(log.NextLogLine(), 1) << "past the limit, back to the first entry's line";

    Write(log, "coin,out,11,Shop,0");
    lines = LinesOf(log);
    EXPECT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "31-04-05 06:07:18,coin,out,11,Shop,0");
    EXPECT_EQ(lines[2], "31-04-05 06:07:09,coin,in,2,Quest,2");
    EXPECT_EQ(log.TotalLines(), 11);
    EXPECT_EQ(log.GetNextLogNumberByDate(5, 3), 8);
    EXPECT_EQ(log.GetNextLogNumberByDate(9, 2), 1);

    // Started again, it finds its oldest entry by the dates.
    TransactionLog again("CoinTransactionLog", "date,currency type,in/out,amount,from,balance", 10);
    EXPECT_EQ(again.Init(Folder.Path()), "31-04-05 06:07:09,coin,in,2,Quest,2");
    EXPECT_EQ(again.NextLogLine(), 2);
}

TEST_F(TransactionLogTest, ALongEntryRunsPastTheLimitAndTheNextWrapsToTheFirstLine)
{
    TransactionLog log("DebugLog", "", 10);
    log.Init(Folder.Path());
    for (int entry = 0; entry < 7; ++entry)
        Write(log, "line");
    EXPECT_EQ(log.NextLogLine(), 7);
    Write(log, "a\nb\nc\nd\n");
    EXPECT_EQ(LinesOf(log).size(), 12u) << "the entry's five lines from line 7";
    EXPECT_EQ(log.NextLogLine(), 0);
    Write(log, "first");
    EXPECT_THAT(LinesOf(log)[0], testing::EndsWith(",first"));
    EXPECT_EQ(LinesOf(log).size(), 12u);
}

TEST_F(TransactionLogTest, AFileFarPastItsLimitStartsAgainAndOneJustShortIsKept)
{
    // With a limit of 10, a file of 59 lines is still kept and added to, while 60 lines make the
    // log start from nothing.
    for (const auto& [count, kept] : {std::pair{60, false}, {59, true}}) {
        SCOPED_TRACE(count);
        std::vector<std::string> lines;
        for (int line = 0; line < count; ++line)
            lines.push_back(fmt::format("31-04-05 06:{:02}:00,x", line % 60));
        File::WriteAllText(Folder / "TicketLog.dk", Strings::Join("\n", lines) + "\n");
        TransactionLog log("TicketLog", "date,in/out,amount,from,balance", 10);
        log.Init(Folder.Path());
        EXPECT_EQ(log.TotalLines(), kept ? count : 0);
        EXPECT_EQ(log.NextLogLine(), kept ? 1 : 0) << "the dates never go backwards";
    }
}

TEST_F(TransactionLogTest, AWriteThatFailsIsLoggedAndTheRingStaysWhereItWas)
{
    TransactionLog log("TicketLog", "date,in/out,amount,from,balance", 10);
    log.Init(Folder.Path());
    Write(log, "in,1,Quest,1");
    EXPECT_EQ(log.NextLogLine(), 2);
    // With its file gone the next write fails. The position must stay at 2, and the file must not
    // come back holding only a later entry.
    File::Delete(log.LogFilePath());
    Write(log, "in,1,Quest,2");
    EXPECT_EQ(log.NextLogLine(), 2);
    EXPECT_FALSE(File::Exists(log.LogFilePath()));
}
