#include "data/DatabaseRepair.h"
#include "data/user/UserConfig.h"
#include "data/user/UserData.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/Random.h"
#include "runtime/io/File.h"
#include "support/Folders.h"
#include "support/FullDisk.h"
#include "support/WriteAheadLog.h"
#include "support/game/MainThreadSyncs.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <thread>

using namespace SQLite;
using DB::UserConfig;
using DB::UserData;

namespace {

constexpr int PageSize = 4096;
const DateTime SignOut(638'000'000'123'456'789);

/// The folder of a death test's child, which ends by exit and so never removes the fixture's folder itself. Made
/// before the connection below, it is destroyed after it, once the connection has closed.
struct LeftAtTheExit {
    std::string Folder;
    ~LeftAtTheExit()
    {
        std::error_code ignored;
        if (!Folder.empty())
            std::filesystem::remove_all(Folder, ignored);
    }
} ChildFolder;

/// Made before any database is opened, and so destroyed after what was made at the first opening.
Ptr<SQLiteConnection> LeftOpenUntilTheExit;

/// A save in which the coins always equal the number of settings, since each transaction changes both.
class Durability : public testing::Test {
protected:
    Durability()
    {
        const auto db = Open();
        db->CreateTable<UserData, UserConfig>();
        const auto player = New<UserData>();
        player->SignOutTime = SignOut;
        db->Insert(*player);
    }

    Ptr<SQLiteConnection> Open() const
    {
        auto db = New<SQLiteConnection>(Path, true);
        db->UseGameSettings();
        return db;
    }

    static void Play(const Ptr<SQLiteConnection>& db, int added, int dropped = 0)
    {
        db->RunInTransaction([=] {
            const auto player = db->Get<UserData>(1);
            for (int i = 0; i < added; ++i) {
                const auto setting = New<UserConfig>();
                setting->Key = "it's";
                setting->Value = std::string(300, 'v');
                db->Insert(*setting);
            }
            player->UserCoin +=
                added - db->Execute("delete from user_config where rowid in (select rowid from user_config limit ?)",
                                    {dropped});
            db->Update(*player);
        });
    }

    /// Answers the coins.
    int ExpectWhole() const
    {
        const auto db = Open();
        EXPECT_EQ(db->ExecuteScalar<std::string>("PRAGMA integrity_check"), "ok");
        const int coins = db->Get<UserData>(1)->UserCoin;
        EXPECT_EQ(db->Table<UserConfig>().Count(), coins);
        return coins;
    }

    /// A failure ends the child at once: returned into the test, it would go on as a second runner of the tests,
    /// and its fixture would remove the database under the parent.
    [[noreturn]] void WriteUntilKilled(int readyPipe) const
    {
        try {
            const auto db = Open();
            // A kill loses nothing that was written, synced or not; without the waits more kills land between writes.
            db->StopSyncing();
            db->Execute("PRAGMA cache_size = 4");
            close(readyPipe);
            for (;;)
                Play(db, 41, 40);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "The writer failed: %s\n", error.what());
        }
        _exit(2);
    }

    void Overwrite(size_t offset, size_t length) const
    {
        Bytes bytes = File::ReadAllBytes(Path);
        std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(offset), length, 0xA5);
        File::WriteAllBytes(Path, bytes);
    }

    TemporaryFolder Folder;
    std::string Path = Folder / "user.db";
};

}

TEST_F(Durability, AKilledWriterNeverLeavesHalfATransaction)
{
    Play(Open(), 100);
    Random random(7);
    int interruptedCommits = 0;
    for (int round = 0; round < 200 && !HasFailure(); ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
            WriteUntilKilled(ready[1]);

        close(ready[1]);
        char unused = 0;
        EXPECT_EQ(read(ready[0], &unused, 1), 0);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random.Next(8000)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;

        interruptedCommits += WriteAheadLog::Of(Path).EndsUncommitted;
        ExpectWhole();
    }
    RecordProperty("interruptedCommits", interruptedCommits);
    EXPECT_GT(interruptedCommits, 0);
}

// A transaction that has read takes the write lock when it first writes, where SQLite calls no busy handler. The
// connection that writes the log back holds that lock a moment now and then, beside a busy writer (the killed writer
// above met it); the write waits for it, as long as the busy timeout, rather than failing the save.
TEST_F(Durability, AWriteAfterAReadWaitsForAWriteLockHeldAMoment)
{
    const auto db = Open();
    Play(db, 10);
    // Long enough for a busy machine to let go in time.
    db->SetBusyTimeout(TimeSpan::FromSeconds(60));
    const auto other = Open();
    other->Execute("begin immediate");
    std::jthread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other->Execute("rollback");
    });
    EXPECT_NO_THROW(Play(db, 1));
    letGo.join();
    EXPECT_EQ(ExpectWhole(), 11);
}

TEST_F(Durability, AFullDiskIsAnErrorAndLeavesTheLastSave)
{
    const auto db = Open();
    Play(db, 50);

    {
        const FullDisk full(File::Length(Path) + PageSize);
        EXPECT_THROW(Play(db, 500), SQLiteException);
    }
    EXPECT_EQ(ExpectWhole(), 50);

    db->Execute("PRAGMA max_page_count = 1");
    EXPECT_THROW(Play(db, 500), SQLiteException);
    EXPECT_FALSE(db->IsInTransaction());
    db->Execute("PRAGMA max_page_count = 100000");
    Play(db, 1);
    EXPECT_EQ(ExpectWhole(), 51);
}

TEST_F(Durability, DamagedPagesCostOnlyTheirOwnRows)
{
    Play(Open(), 1000);
    File::WriteAllText(Folder / "user_crash.db", "an earlier crash");
    for (const size_t page : {20, 21, 50})
        Overwrite(page * PageSize, PageSize);
    const Bytes damaged = File::ReadAllBytes(Path);

    CheckAndRepairDatabase(Path);

    const auto db = Open();
    EXPECT_EQ(db->ExecuteScalar<std::string>("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(db->Get<UserData>(1)->UserCoin, 1000);
    EXPECT_EQ(db->Get<UserData>(1)->SignOutTime.Get(), SignOut);
    const int rowsPerPage = PageSize / 300;
    EXPECT_GE(db->Table<UserConfig>().Where(&UserConfig::Key, "it's").Count(), 1000 - 3 * rowsPerPage);
    EXPECT_LT(db->Table<UserConfig>().Count(), 1000);
    EXPECT_EQ(File::ReadAllText(Folder / "user_crash.db"), "an earlier crash");
    EXPECT_EQ(File::ReadAllBytes(Folder / "user_crash_2.db"), damaged);
    EXPECT_FALSE(File::Exists(Folder / "user-clone.db"));
}

TEST_F(Durability, ASaveBeyondRepairIsKeptAside)
{
    const Bytes sound = File::ReadAllBytes(Path);
    // The header, the list of tables, a file cut to nothing, which opens as a database without tables, and a format
    // number in the header that no version wrote, which SQLite tells as a plain error rather than as damage.
    for (const auto& [offset, length, crashName] :
         {std::tuple(0, 1000, "user_crash.db"), std::tuple(100, 1000, "user_crash_2.db"),
          std::tuple(-1, 0, "user_crash_3.db"), std::tuple(44, 4, "user_crash_4.db")}) {
        File::WriteAllBytes(Path, sound);
        if (offset < 0)
            File::WriteAllText(Path, "");
        else
            Overwrite(offset, length);
        const Bytes damaged = File::ReadAllBytes(Path);

        EXPECT_EQ(CheckAndRepairDatabase(Path, [](ISQLiteConnection& db) { db.CreateTable<UserData, UserConfig>(); }),
                  RepairOutcome::MovedAway)
            << offset;

        EXPECT_FALSE(File::Exists(Path));
        EXPECT_FALSE(File::Exists(Path + "-journal"));
        EXPECT_EQ(File::ReadAllBytes(Folder / crashName), damaged);
    }
}

TEST_F(Durability, ASaveWhoseDefinitionsNoLongerParseIsRebuiltWithTheGamesOwn)
{
    Play(Open(), 120);
    Open()->Execute("create table old_feature(id integer primary key, note text)");
    Open()->Execute("create index ix_user_config_value on user_config(value)");
    const auto createTables = [](ISQLiteConnection& db) { db.CreateTable<UserData, UserConfig>(); };
    const Bytes sound = File::ReadAllBytes(Path);
    // A key column, a table that the game no longer knows, an index that is not the game's, a table's name in its
    // definition or beside it, and one bit of the table that a table or an index names beside its own name (every row
    // still reads, but the list no longer does).
    for (const auto& [found, damaged] :
         {std::pair("primary key autoincrement", "primary kez autoincrement"), std::pair("note text)", "note text("),
          std::pair("on user_config(value)", "on user_config(valu@)"),
          std::pair("TABLE \"user_config\"", "TABLE \"user_confi9\""),
          std::pair("user_configuser_config", "usor_configuser_config"),
          std::pair("user_configuser_config", "user_configuser_bonfig"),
          std::pair("ix_user_config_valueuser_config", "ix_user_config_valueuser_confif")}) {
        const std::string_view text(reinterpret_cast<const char*>(sound.data()), sound.size());
        const size_t at = text.find(found);
        ASSERT_NE(at, std::string_view::npos) << found;
        Bytes bytes = sound;
        std::ranges::copy(std::string_view(damaged), bytes.begin() + static_cast<ptrdiff_t>(at));
        File::WriteAllBytes(Path, bytes);
        EXPECT_THROW(Open()->ExecuteScalar<std::string>("PRAGMA integrity_check"), SQLiteException) << damaged;

        EXPECT_EQ(CheckAndRepairDatabase(Path, createTables), RepairOutcome::Mended) << damaged;

        EXPECT_EQ(ExpectWhole(), 120) << damaged;
        EXPECT_EQ(Open()->Get<UserData>(1)->SignOutTime.Get(), SignOut);
        EXPECT_EQ(File::ReadAllBytes(Folder / "user_crash.db"), bytes) << damaged;
        for (const char* left : {"user-definitions.db", "user-clone.db"})
            EXPECT_FALSE(File::Exists(Folder / left)) << left;
        File::Delete(Folder / "user_crash.db");
    }
    const auto db = Open();
    db->Execute("insert into user_config(key, value) values ('after', 'the repair')");
    EXPECT_EQ(db->Table<UserConfig>().Count(), 121);
}

TEST_F(Durability, ASaveStaysInPlaceWhenTheCheckOrTheRepairCannotFinish)
{
    Play(Open(), 200);
    // Beside a writer the check reads what was committed; only a connection that locks the file whole holds it up.
    const auto other = Open();
    other->Execute("begin exclusive");
    EXPECT_EQ(CheckAndRepairDatabase(Path), RepairOutcome::Healthy);
    other->Execute("rollback");
    other->Execute("PRAGMA locking_mode = EXCLUSIVE");
    other->Execute("begin exclusive");
    other->Execute("update user_data set user_coin = user_coin");
    EXPECT_THROW(CheckAndRepairDatabase(Path), SQLiteException);
    other->Close();
    CheckAndRepairDatabase(Path);
    EXPECT_EQ(ExpectWhole(), 200);

    Overwrite(10 * PageSize, PageSize);
    const Bytes damaged = File::ReadAllBytes(Path);
    {
        const FullDisk full(damaged.size() / 2);
        CheckAndRepairDatabase(Path);
    }
    EXPECT_EQ(File::ReadAllBytes(Path), damaged);
    EXPECT_FALSE(File::Exists(Folder / "user-clone.db"));

    std::filesystem::create_directories(Folder / "user-clone.db/in the way");
    CheckAndRepairDatabase(Path);
    EXPECT_EQ(File::ReadAllBytes(Path), damaged);
    EXPECT_FALSE(File::Exists(Folder / "user_crash.db"));
}

TEST_F(Durability, ALongLogIsWrittenBackByItsOwnThreadAndThenStartsAgain)
{
    const auto db = Open();
    ASSERT_NE(db->Checkpoints(), nullptr);
    const int before = db->Checkpoints()->Whole();
    // More pages in one commit than make a long log.
    Play(db, 5000);
    for (int wait = 0; wait < 3000 && db->Checkpoints()->Whole() == before; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GT(db->Checkpoints()->Whole(), before);

    // The file alone holds what was committed.
    File::WriteAllBytes(Folder / "alone.db", File::ReadAllBytes(Path));
    EXPECT_EQ(SQLiteConnection(Folder / "alone.db").ExecuteScalar<int>("select count(*) from user_config"), 5000);
    // Written again from its start, not after its end: as long as before (a page or two more for the larger tree).
    // The writer starts it again itself, so the next commit syncs no new header where it is made.
    for (int wait = 0; wait < 3000 && db->Checkpoints()->Started() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(db->Checkpoints()->Started(), 1);
    const int64_t length = File::Length(Path + "-wal");
    std::optional<MainThreadSyncs> syncs(std::in_place, std::vector{db->Handle()});
    Play(db, 5000);
    EXPECT_EQ(syncs->Count(), 0);
    // It watches the connection's files, which closing it frees.
    syncs.reset();
    EXPECT_LT(File::Length(Path + "-wal"), length + length / 10);

    db->Close();
    EXPECT_FALSE(File::Exists(Path + "-wal"));
    EXPECT_EQ(ExpectWhole(), 10000);
}

TEST_F(Durability, ATransactionThatHasReadWhenTheLogIsWrittenBackStillCommits)
{
    const auto db = Open();
    const int before = db->Checkpoints()->Whole();
    Play(db, 5000);
    // The read comes once the long commit is synced, before its log has been written back; the writer then must not
    // commit into the log under it, or its write would find the file changed since it read and fail.
    db->RunInTransaction([&] {
        EXPECT_EQ(db->Table<UserConfig>().Count(), 5000);
        for (int wait = 0; wait < 3000 && db->Checkpoints()->Whole() == before; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(db->Checkpoints()->Whole(), before);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(db->Checkpoints()->Started(), 0);
        const auto player = db->Get<UserData>(1);
        const auto setting = New<UserConfig>();
        setting->Key = "read first";
        db->Insert(*setting);
        player->UserCoin += 1;
        db->Update(*player);
    });
    db->Close();
    EXPECT_EQ(ExpectWhole(), 5001);
}

TEST_F(Durability, EachCommitIsSyncedByTheWriterBeforeTheNextStatementAndNeverByTheCommittingThread)
{
    const auto db = Open();
    // The first commit into a new log writes its header, which SQLite syncs where it commits.
    Play(db, 1);
    db->Checkpoints()->WaitUntilSynced();
    const MainThreadSyncs syncs({db->Handle()});
    ASSERT_EQ(syncs.Watched(), 2);
    const int before = db->Checkpoints()->Syncs();
    for (int commit = 1; commit <= 20; ++commit) {
        Play(db, 3);
        EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from user_config"), 1 + 3 * commit);
        EXPECT_EQ(db->Checkpoints()->Syncs(), before + commit) << "the read came before the sync";
    }
    // A copy of the files waits for the sync too.
    Play(db, 3);
    DatabaseFile::Copy(Path, Folder / "copy.db");
    EXPECT_EQ(db->Checkpoints()->Syncs(), before + 21);
    EXPECT_EQ(syncs.Count(), 0);
}

TEST_F(Durability, AStatementThatWaitsForASlowSyncCountsTheWaitAndTheWriterItsSync)
{
    const auto db = Open();
    Play(db, 1);
    db->Checkpoints()->WaitUntilSynced();
    constexpr double Slow = 100;
    db->Checkpoints()->ReplaceSync([](int descriptor) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(Slow)));
        return ::fdatasync(descriptor);
    });
    const auto now = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    const int waits = db->Checkpoints()->Waits();
    const double waited = db->Checkpoints()->WaitedMilliseconds();
    // The sync begins once the commit has been made, so the read after it waits for all of the sync but what passed
    // since the commit began.
    const double committing = now();
    Play(db, 3);
    const double reading = now();
    EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from user_config"), 4);
    const double read = now();
    EXPECT_EQ(db->Checkpoints()->Waits(), waits + 1);
    const double wait = db->Checkpoints()->WaitedMilliseconds() - waited;
    EXPECT_GE(wait, Slow - (reading - committing) - 1);
    EXPECT_LE(wait, read - reading);
    EXPECT_GE(db->Checkpoints()->LongestSyncMilliseconds(), Slow);
    // A statement with nothing left to sync waits for nothing.
    EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from user_config"), 4);
    EXPECT_EQ(db->Checkpoints()->Waits(), waits + 1);
}

TEST_F(Durability, ASyncThatFailsFailsTheNextStatementOnceAsAFailedCommitDoes)
{
    const auto db = Open();
    Play(db, 1);
    db->Checkpoints()->WaitUntilSynced();
    std::atomic<int> failing = 0;
    db->Checkpoints()->ReplaceSync([&](int descriptor) {
        if (failing == 0)
            return ::fdatasync(descriptor);
        --failing;
        errno = EIO;
        return -1;
    });
    const auto expectIOError = [](const std::function<void()>& statement) {
        try {
            statement();
            ADD_FAILURE() << "the failed sync went unnoticed";
        } catch (const SQLiteException& error) {
            EXPECT_EQ(error.Result, Result::IOError);
            EXPECT_STREQ(error.what(), "disk I/O error");
        }
    };
    const auto count = [&] { return db->ExecuteScalar<int>("select count(*) from user_config"); };

    // Told to a read,
    failing = 1;
    Play(db, 3);
    expectIOError([&] { count(); });
    EXPECT_EQ(count(), 4);
    // and to a transaction, which then changes nothing and leaves none open.
    failing = 1;
    Play(db, 3);
    expectIOError([&] { Play(db, 5); });
    EXPECT_EQ(db->TransactionDepth(), 0);
    EXPECT_EQ(count(), 7);
    // A copy waits for the sync but leaves its failure to the connection's next statement, and the next commit is
    // synced again.
    failing = 1;
    Play(db, 1);
    DatabaseFile::Copy(Path, Folder / "copy.db");
    expectIOError([&] { count(); });
    const int syncs = db->Checkpoints()->Syncs();
    Play(db, 2);
    EXPECT_EQ(count(), 10);
    EXPECT_EQ(db->Checkpoints()->Syncs(), syncs + 1);
    db->Close();
    EXPECT_EQ(ExpectWhole(), 10);
}

// The question that an action asks before it writes, so as never to wait in a frame: it never waits itself.
TEST_F(Durability, WhetherAStatementWouldWaitIsAnsweredWithoutWaiting)
{
    const auto db = Open();
    Play(db, 1);
    db->Checkpoints()->WaitUntilSynced();
    EXPECT_TRUE(db->IsSynced());
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> failing = false;
    db->Checkpoints()->ReplaceSync([&, released](int descriptor) {
        released.wait();
        if (!failing)
            return ::fdatasync(descriptor);
        errno = EIO;
        return -1;
    });
    // A sync held back: not synced, and a statement would wait.
    Play(db, 3);
    const int waits = db->Checkpoints()->Waits();
    EXPECT_FALSE(db->IsSynced());
    EXPECT_FALSE(db->Checkpoints()->IsSynced());
    EXPECT_EQ(db->Checkpoints()->Waits(), waits) << "asking waited";
    release.set_value();
    db->Checkpoints()->WaitUntilSynced();
    EXPECT_TRUE(db->IsSynced());
    // A sync that failed counts as done: the statement then throws its failure, and does not wait.
    failing = true;
    Play(db, 1);
    for (int tries = 0; tries < 500 && !db->IsSynced(); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(db->IsSynced());
    EXPECT_THROW(db->ExecuteScalar<int>("select count(*) from user_config"), SQLiteException);
    failing = false;
    // Another thread's transaction would hold the statement up as well.
    std::promise<void> holding;
    std::promise<void> letGo;
    std::thread other([&] {
        db->RunInTransaction([&] {
            holding.set_value();
            letGo.get_future().wait();
        });
    });
    holding.get_future().wait();
    EXPECT_FALSE(db->IsSynced());
    letGo.set_value();
    other.join();
    EXPECT_TRUE(db->IsSynced());
    // With its syncs stopped, a connection is always ready.
    db->StopSyncing();
    db->Checkpoints()->ReplaceSync([](int) { return -1; });
    Play(db, 1);
    EXPECT_TRUE(db->IsSynced());
    EXPECT_EQ(db->ExecuteScalar<int>("select count(*) from user_config"), 6);
}

TEST_F(Durability, ACommitThatReturnedOutlivesAKill)
{
    Random random(11);
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        const int coins = ExpectWhole();
        int told[2];
        ASSERT_EQ(pipe(told), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(told[0]);
            const auto db = Open();
            for (int commits = 1;; ++commits) {
                Play(db, 1);
                if (write(told[1], &commits, sizeof commits) != sizeof commits)
                    _exit(1);
            }
        }
        close(told[1]);
        int returned = 0;
        ASSERT_EQ(read(told[0], &returned, sizeof returned), static_cast<ssize_t>(sizeof returned));
        std::this_thread::sleep_for(std::chrono::microseconds(random.Next(20000)));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
        for (int more = 0; read(told[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more);)
            returned = more;
        close(told[0]);
        EXPECT_GE(ExpectWhole(), coins + returned) << "round " << round;
    }
}

// A connection that something static holds, as a download's record does, closes at the exit after the statics that
// the first connection made.
TEST_F(Durability, AConnectionHeldUntilTheExitClosesThere)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ChildFolder.Folder = Folder.Path();
            LeftOpenUntilTheExit = Open();
            Play(LeftOpenUntilTheExit, 10);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

using DurabilityThreads = Durability;

TEST_F(DurabilityThreads, CommitsFromSeveralThreadsAreSyncedBesideCopiesAndCheckpoints)
{
    {
        const auto db = Open();
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < 4; ++thread) {
            threads.emplace_back([&] {
                // Enough pages for checkpoints under way beside the commits.
                for (int i = 0; i < 25; ++i)
                    Play(db, 20);
            });
        }
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                DatabaseFile::Copy(Path, Folder / "copy.db");
        });
        threads.clear();
        EXPECT_GT(db->Checkpoints()->Syncs(), 0);
        EXPECT_GT(db->Checkpoints()->Whole(), 0);
    }
    EXPECT_EQ(ExpectWhole(), 2000);
}
