#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/File.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

using namespace SQLite;

namespace {

/// A database in write-ahead mode whose last commits are in its log only: the writer stays open and the log is
/// never written into the file.
class LoggedDatabase : public testing::Test {
protected:
    LoggedDatabase()
    {
        Writer->ExecuteScalarValue("PRAGMA journal_mode = WAL;");
        Writer->ExecuteScalarValue("PRAGMA wal_autocheckpoint = 0;");
        Writer->Execute("create table sale (id integer primary key, coins integer)");
        for (int sale = 1; sale <= 3; ++sale)
            Writer->Execute("insert into sale (coins) values (?)", {sale * 100});
    }

    static int64_t Coins(const std::string& path)
    {
        return SQLiteConnection(path).ExecuteScalar<int64_t>("select coalesce(sum(coins), 0) from sale");
    }

    TemporaryFolder Folder;
    std::string Path = Folder / "user.db";
    Ptr<SQLiteConnection> Writer = New<SQLiteConnection>(Path);
};

}

TEST_F(LoggedDatabase, ACopyHasWhatTheLogHoldsWhileTheWriterGoesOn)
{
    ASSERT_GT(File::Length(DatabaseFile::LogPath(Path)), 0);
    const std::string copy = Folder / "copy.db";
    File::WriteAllText(DatabaseFile::JournalPath(copy), "an old journal");
    DatabaseFile::Copy(Path, copy);
    Writer->Execute("insert into sale (coins) values (1000)");
    EXPECT_EQ(Coins(copy), 600);
    EXPECT_FALSE(File::Exists(DatabaseFile::JournalPath(copy)));
    EXPECT_FALSE(File::Exists(copy + ".new"));
    EXPECT_EQ(Coins(Path), 1600);
}

TEST_F(LoggedDatabase, AReplacementLeftWithItsLogKeepsItsCommitsAndTheOldLogGoes)
{
    // What a kill leaves of a draft: its file and its log, with no connection open.
    const std::string draft = Folder / "draft.db";
    File::Copy(Path, draft);
    File::Copy(DatabaseFile::LogPath(Path), DatabaseFile::LogPath(draft));
    Writer = nullptr;
    const std::string target = Folder / "target.db";
    {
        SQLiteConnection old(target);
        old.ExecuteScalarValue("PRAGMA journal_mode = WAL;");
        old.ExecuteScalarValue("PRAGMA wal_autocheckpoint = 0;");
        old.Execute("create table sale (id integer primary key, coins integer)");
        old.Execute("insert into sale (coins) values (5)");
        File::Copy(DatabaseFile::LogPath(target), target + ".log", true);
    }
    // The old file's log, left by a kill too, would be played into the new file.
    File::Replace(target + ".log", DatabaseFile::LogPath(target));

    DatabaseFile::Replace(draft, target);
    EXPECT_FALSE(File::Exists(draft));
    EXPECT_FALSE(File::Exists(DatabaseFile::LogPath(draft)));
    EXPECT_EQ(Coins(target), 600);

    DatabaseFile::Delete(target);
    for (const auto& path : {target, DatabaseFile::LogPath(target), DatabaseFile::SharedMemoryPath(target)})
        EXPECT_FALSE(File::Exists(path)) << path;
}
