/*
 * Runs the download history and the bundle catalogue against real files in a temporary folder,
 * covering reopening, closing, damage, import of older JSON files and raw SQL. The usual path is
 * to open a file, write through the singleton, close or reopen it, then ask again, so that an
 * answer must come from the file rather than from the first session. Two tests let the update
 * service open the history instead. Both singletons live as long as the process, so a test must
 * not leave a connection open for the next one.
 */
#include "bundles/BundleFixture.h"
#include "bundles/BundleInfoDB.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <gmock/gmock.h>

namespace {

class History : public FoundationTest {
protected:
    // A destructor's body runs before the members are destroyed, so both databases are closed
    // while _folder still exists.
    ~History() override
    {
        BundleInfoDB::Instance()->CloseConnection();
        Records().CloseConnection();
    }

    static UserBundleDownloadInfoController& Records() { return *UserBundleDownloadInfoController::Instance(); }
    // Inside the tests a plain Path() calls this method, yet Path::Join still finds the class,
    // because name lookup before :: ignores functions.
    std::string Path() const { return _folder / NewBundleUpdateService::HistoryDbFileName(); }

    TemporaryFolder _folder;
};

}

TEST_F(History, RecordsOutliveTheRunAndAFileLeftWithoutItsTableGetsOne)
{
    // As a kill during its creation leaves it: a database without the table.
    SQLite::SQLiteConnection(Path()).Close();
    // The file exists but holds no table, so Init has to add one or the updates below would have
    // nowhere to go. It still counts as created before, since that depends on the file and not on
    // its contents.
    Records().Init(Path());
    EXPECT_TRUE(Records().IsDBCreatedBefore());
    EXPECT_FALSE(File::Exists(Path() + ".txt")) << "a file that is there needs no trial of its folder";
    Records().UpdateRecord("a.png", "M1", UserBundleHistoryStatus::Downloaded);
    Records().UpdateRecords(
        {{"b.png", "M2", UserBundleHistoryStatus::Queued}, {"a.png", "", UserBundleHistoryStatus::Outdated}});
    Records().CloseConnection();
    // A write after closing is dropped without throwing; the lookup of c.png after the reopening
    // shows that it was not kept for later either.
    Records().UpdateRecord("c.png", "M3", UserBundleHistoryStatus::Downloaded);

    Records().Init(Path());
    const auto a = Records().GetUserBundleDownloadInfoByBundleInfoName("a.png");
    EXPECT_EQ(a.Md5, "M1") << "an empty digest keeps what is recorded";
    EXPECT_EQ(a.Status, "Outdated");
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName("b.png").Status, "Queued");
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("c.png").Status.empty()) << "written after closing";
    // Turns Outdated into Queued, so a.png is due for download again.
    Records().UpdateAllOutdatedRecord();
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").Status, "Queued");

    // A new file is made only once its folder has taken a trial file.
    Records().CloseConnection();
    const std::string fresh = _folder / "fresh.db";
    Records().Init(fresh);
    EXPECT_FALSE(Records().IsDBCreatedBefore());
    EXPECT_EQ(File::ReadAllText(fresh + ".txt"), "Blahs!!!\n");
}

TEST_F(History, ListsFollowTheOrderOfTheRowsAndAreEmptyOnceTheFileIsClosed)
{
    Records().Init(Path());
    // The names are deliberately unsorted: a list ordered by name would start with a.png and fail
    // below.
    for (const auto* name : {"m.png", "c.png", "x.png", "a.png", "q.png"})
        Records().UpdateRecord(name, "M", UserBundleHistoryStatus::Downloaded);
    // The update changes the row in place. x.png stays third in the full list, leaves the
    // downloaded list and becomes the only queued entry.
    Records().UpdateRecord("x.png", "", UserBundleHistoryStatus::Queued);
    using testing::ElementsAre;
    EXPECT_THAT(Records().GetBundleInfoName(), ElementsAre("m.png", "c.png", "x.png", "a.png", "q.png"));
    EXPECT_THAT(Records().GetDownloadedFileNameByFileNames(), ElementsAre("m.png", "c.png", "a.png", "q.png"));
    EXPECT_EQ(Records().GetQueuedBundle().size(), 1u);

    Records().CloseConnection();
    EXPECT_TRUE(Records().GetBundleInfoName().empty());
    EXPECT_TRUE(Records().GetDownloadedFileNameByFileNames().empty());
    EXPECT_TRUE(Records().GetQueuedBundle().empty());
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").IsDownloaded()) << "lookups answer still";
}

TEST_F(History, ADamagedFileIsSetAsideAndANewOneServes)
{
    // SQLite opens a file lazily, so content without its header is usually noticed only when a
    // first statement reads it, not at the open itself.
    File::WriteAllText(Path(), std::string(4096, 'x'));
    Records().Init(Path());
    EXPECT_TRUE(File::Exists(_folder / "bundle-history-crash.db"));
    Records().UpdateRecord("a.png", "M1", UserBundleHistoryStatus::Downloaded);
    // Opening again without closing first is allowed, and shows that the record reached the
    // replacement file.
    Records().Init(Path());
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").IsDownloaded());
}

TEST_F(History, ADamagedFileThatCannotBeSetAsideIsStillReplaced)
{
    // A folder where the damaged file would go: the move fails, and the rebuild goes on without it.
    const std::string held = Path::Join(_folder / "bundle-history-crash.db", "held");
    Directory::Create(held);
    File::WriteAllText(Path::Join(held, "x"), "x");
    File::WriteAllText(Path(), std::string(4096, 'x'));
    ASSERT_NO_THROW(Records().Init(Path()));
    EXPECT_TRUE(Records().WasRebuilt());
    Records().UpdateRecord("a.png", "M1", UserBundleHistoryStatus::Downloaded);
    Records().Init(Path());
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").IsDownloaded());
}

TEST_F(History, TheOlderHistoryIsImportedWithNamesAsTheyStand)
{
    const std::string secure = _folder.Path();
    // Spliced into a double-quoted SQL value, this name would end the statement and empty the
    // table; the one with an apostrophe does the same job for single quotes. Both must arrive as
    // plain data.
    const std::string tricky = R"(x"); DELETE FROM UserBundleDownloadInfo; --.png)";
    Json older = Json::Table({{"a.png", "M1"}, {tricky, "M2"}, {"it's.png", "M3"}});
    File::WriteAllText(Path::Join(secure, "bundle-history.default.general.ggl-hd_pvretc1-2x.json"), older.Serialize());
    const auto updater = New<NewBundleUpdateService>(secure, Path::Join(secure, "content"), secure + "/tmp");
    // The test never calls Init: opening the service is what imports the older file and fills
    // Records(). The older format holds only name and digest, and an imported entry counts as
    // downloaded.
    updater->Open(true);
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName(tricky).Md5, "M2");
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").IsDownloaded());
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName("it's.png").Md5, "M3");
    updater->ShutDownThreadPools();
}

// A kill while the older history was written leaves it cut inside an entry; the queue's states become statuses.
TEST_F(History, ACutOlderHistoryIsMendedAndTheOlderQueueTakesItsStates)
{
    const std::string secure = _folder.Path();
    File::WriteAllText(Path::Join(secure, "bundle-history.default.general.ggl-hd_pvretc1-2x.json"),
                       "{\n\"a.png\":\"M1\",\n\"b.png\":\"M2\",\n\"c.png\":\"M");
    // The queue file maps names to states and carries no digests, so x.png ends with an empty one.
    // New and None both become Queued, while Downloading and Outdated keep their names.
    File::WriteAllText(
        Path::Join(secure, "bundle-queue.default.default.ggl-hd_pvretc1-2x.json"),
        Json::Table({{"n.png", "New"}, {"d.png", "Downloading"}, {"o.png", "Outdated"}, {"x.png", "None"}})
            .Serialize());
    const auto updater = New<NewBundleUpdateService>(secure, Path::Join(secure, "content"), secure + "/tmp");
    updater->Open(true);
    const auto record = [](const std::string& name) {
        return Records().GetUserBundleDownloadInfoByBundleInfoName(name);
    };
    EXPECT_EQ(record("a.png").Md5, "M1");
    EXPECT_TRUE(record("b.png").IsDownloaded());
    EXPECT_TRUE(record("c.png").Status.empty()) << "the cut entry is dropped";
    EXPECT_EQ(record("n.png").Status, "Queued");
    EXPECT_EQ(record("d.png").Status, "Downloading");
    EXPECT_EQ(record("o.png").Status, "Outdated");
    EXPECT_EQ(record("x.png").Status, "Queued");
    EXPECT_TRUE(record("x.png").Md5.empty());
    updater->ShutDownThreadPools();
}

TEST_F(History, TheCatalogueHandsOutListsThatAReopeningLeavesWhole)
{
    ShippedContent content(_folder.Path());
    content.Bundle("pictures.bun", {{"P/1.png", "1"}, {"P/2.png", "2"}});
    content.Bundle("figures.bun", {{"F/1.vorn", "f"}}, "level-4");
    const std::string path = _folder / "bundle_info.db";
    content.WriteCatalogue(path);
    const auto catalogue = BundleInfoDB::Instance();
    catalogue->SetupBundleInfoDb(path);

    // This list is held across a reopening and a closing below, and must keep both rows through
    // them.
    const auto initial = catalogue->GetBundleInfosByTag("initial-bundle");
    ASSERT_EQ(initial->size(), 2u);
    // Without an argument it reopens the path given earlier.
    catalogue->SetupBundleInfoDb();
    EXPECT_EQ(catalogue->GetBundleInfoByFileName("P/1.png").BundleName, "pictures.bun");
    EXPECT_EQ(catalogue->GetBundleInfoListByBundleName("figures.bun")->size(), 1u);
    catalogue->CloseBundleInfoDbConnect();
    EXPECT_EQ(initial->at(1).FileName, "P/2.png");
    EXPECT_TRUE(catalogue->GetBundleInfosByTag("level-4")->empty()) << "a closed catalogue answers empty";
    EXPECT_TRUE(catalogue->GetBundleInfosByTag("initial-bundle")->empty()) << "even for a tag it found before";
    // While it is closed to be replaced, what it found by name still answers.
    EXPECT_EQ(catalogue->GetBundleInfoByFileName("P/1.png").BundleName, "pictures.bun");
    EXPECT_EQ(catalogue->GetBundleInfoByBundleName("pictures.bun").FileName, "P/1.png");
    EXPECT_EQ(catalogue->GetBundleInfoListByBundleName("figures.bun")->size(), 1u);
    // P/2.png was in the list found by tag, but that does not count as found by name, so the
    // answer is an empty row with id 0.
    EXPECT_EQ(catalogue->GetBundleInfoByFileName("P/2.png").BundleInfoId, 0) << "what it never found does not";
    EXPECT_TRUE(catalogue->GetBundleInfoListByBundleNames({"pictures.bun"}).empty());
    catalogue->SetupBundleInfoDb();
    EXPECT_EQ(catalogue->GetBundleInfosByTag("level-4")->size(), 1u) << "and its empty answers were not kept";
    EXPECT_EQ(catalogue->GetBundleInfoByFileName("P/2.png").BundleName, "pictures.bun");
    EXPECT_EQ(catalogue->GetBundleInfoByFileName("nowhere.png").BundleInfoId, 0);
    // The files are asked for in the opposite order: the result does not follow the request.
    EXPECT_THAT(catalogue->GetBundleNamesByFileNames({"P/1.png", "F/1.vorn"}),
                testing::ElementsAre("figures.bun", "pictures.bun"));
    EXPECT_FALSE(BundleInfoDB::IsCatalogue(_folder / "nothing.db"));
    EXPECT_TRUE(BundleInfoDB::IsCatalogue(path));
}

// Records asked for by the catalogue's rows match name and digest; statements of the game's own change the file, and
// the records follow it, even when one of them fails.
TEST_F(History, RecordsAreFoundByCatalogueRowsAndFollowStatementsRunOnTheFile)
{
    Records().Init(Path());
    Records().CreateRecord("a.png", "M1", UserBundleHistoryStatus::Downloading);
    // CreateRecord adds a second row for a known name, where UpdateRecord changes the existing
    // one. Three rows thus give two names in the dictionary.
    Records().CreateRecord("a.png", "M2", UserBundleHistoryStatus::Downloaded);
    Records().CreateRecord("b.png", "B1", UserBundleHistoryStatus::Queued);
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName("a.png").Md5, "M2") << "the newest row counts";
    EXPECT_EQ(Records().GetUserBundleDownloadInfoDict().size(), 2U);

    const auto row = [](const std::string& file, const std::string& md5) {
        return BundleInfo{.FileName = file, .FileMd5 = md5};
    };
    // M1 finds the older a.png row although M2 is newer, B0 matches no digest, the repeated B1
    // adds nothing and c.png has no row. Two remain, a.png first because its row was written
    // first.
    const auto found = Records().GetUserBundleDownloadInfoByBundleInfoNames(
        {row("b.png", "B1"), row("a.png", "M1"), row("b.png", "B0"), row("b.png", "B1"), row("c.png", "C1")});
    ASSERT_EQ(found.size(), 2U) << "each row once";
    EXPECT_EQ(found[0].Status, "Downloading") << "every row of the file with that digest, in the file's order";
    EXPECT_EQ(found[1].BundleInfoName, "b.png");
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoNames({}).empty());

    Records().RunQueries({"UPDATE UserBundleDownloadInfo SET status = 'Outdated' WHERE bundle_info_name = 'b.png'"});
    EXPECT_EQ(Records().GetUserBundleDownloadInfoByBundleInfoName("b.png").Status, "Outdated");
    // The first statement takes effect although the second throws: it is not rolled back, and the
    // records are refreshed before the exception leaves.
    EXPECT_THROW(Records().RunQueries({"DELETE FROM UserBundleDownloadInfo WHERE bundle_info_name = 'b.png'",
                                       "DELETE FROM NoSuchTable"}),
                 std::exception);
    EXPECT_TRUE(Records().GetUserBundleDownloadInfoByBundleInfoName("b.png").Status.empty());

    Records().CloseConnection();
    Records().CreateRecord("c.png", "C1", UserBundleHistoryStatus::Queued);
    Records().RunQueries({"DELETE FROM UserBundleDownloadInfo"});
    Records().Init(Path());
    // The one name left is a.png. Had the closed DELETE run, there would be none; had only c.png
    // been written, two.
    EXPECT_EQ(Records().GetUserBundleDownloadInfoDict().size(), 1U) << "nothing is written while closed";
}
