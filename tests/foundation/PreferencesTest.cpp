/*
 * Tests the preferences store, the storage paths, file lookup, user settings and test groups on
 * real files in the data folder of the test. Most tests write through Prefs(), relaunch and read
 * the values again; some change playerPrefs.db on disk in between to see what the next launch
 * makes of it. The store holds its file and a log beside it while open, so the helpers in Storage
 * close it before they read or replace the file. Values are kept as texts, and many expectations
 * concern what a reader gets when the text does not fit the type asked for.
 */
#include "foundation/preferences/Preferences.h"
#include "foundation/config/ABTestService.h"
#include "foundation/config/ABTestSetting.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/io/FileRequest.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/preferences/PreferencesFile.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/threading/Tasks.h"
#include "support/game/FoundationTest.h"

using namespace Vessa::IO;
using namespace Korrin::Services;

namespace {

class Storage : public FoundationTest {
protected:
    std::string Secure(const std::string& name) const { return Paths()->GetSecureDocumentPath(name); }
    // Asks Prefs() anew at each call, so after a Relaunch it speaks of the new store and not of
    // the closed one.
    static ApplicationInternalPreferences& Scope() { return Prefs()->ApplicationPreferences(); }

    // Returns the bytes of a healthy file with key0 to key1999, large enough to be cut in half or
    // to lose a page. It leaves the store closed, so a caller goes on with RelaunchOn.
    Bytes FileWithManyKeys()
    {
        // One transaction around the loop makes the 2000 writes a single change.
        Prefs()->GetImpl()->BeginTransaction();
        for (int key = 0; key < 2000; ++key)
            Prefs()->SetInt("key" + std::to_string(key), key);
        Prefs()->GetImpl()->EndTransaction();
        // Has to come before the read: while the store is open, part of its contents may stand in
        // the log and not yet in the file.
        Prefs()->Close();
        return File::ReadAllBytes(Secure("playerPrefs.db"));
    }

    // Puts the given bytes in place of the store's file, and of its log if there is one, and
    // launches on them. An empty log means that none is written.
    void RelaunchOn(const Bytes& file, const Bytes& log = {})
    {
        // An open store could still write to the file and spoil the bytes put there, so it is
        // closed first. Closing one that is already closed does no harm.
        Prefs()->Close();
        File::WriteAllBytes(Secure("playerPrefs.db"), file);
        if (!log.empty())
            File::WriteAllBytes(Secure("playerPrefs.db-wal"), log);
        Relaunch();
    }
};

using StorageThreads = Storage;

}

TEST_F(Storage, EveryWritableFolderExistsUnderTheDataFolder)
{
    for (const auto& folder : {Paths()->UserDocumentPath(), Paths()->SecureDocumentPath(),
                               Paths()->StreamingAssetsPath(), Paths()->TemporaryPath(), Paths()->CachePath()}) {
        // The added slash keeps a neighbouring folder, whose name merely begins with the same
        // letters, from passing.
        EXPECT_TRUE(folder.starts_with(DataFolder() + "/")) << folder;
        EXPECT_TRUE(Directory::Exists(folder)) << folder;
    }
    EXPECT_FALSE(Paths()->IsSecureDocumentPathMissingAtStart());
    // The empty middle part is left out and makes no double slash.
    EXPECT_EQ(Paths()->GetStreamingAssetsImagePath("2x", "", "a.png"),
              Paths()->StreamingAssetsPath() + "/Images/2x/a.png");
    EXPECT_TRUE(Paths()->PurgeAllFiles());
    // A new object, because the answer is taken when the object is made: the earlier one found the
    // folder, this one comes after the purge.
    EXPECT_TRUE(StoragePath(Details).IsSecureDocumentPathMissingAtStart());
}

TEST_F(Storage, ALogOfTheOlderLayoutMovesOutOfTheSaveOnceAndNothingIsLost)
{
    // An older game kept its logs beside the save.
    File::WriteAllText(Secure("CoinTransactionLog.dk"), "old coins\n");
    File::WriteAllText(Secure("Loading.dbg"), "old loading\n");
    // Asking for the path is what moves the old file, so both old logs have to be there before
    // this call.
    const std::string coins = Paths()->LogFile("CoinTransactionLog.dk");
    EXPECT_EQ(coins, Paths()->LogPath() + "/CoinTransactionLog.dk");
    EXPECT_FALSE(Paths()->LogPath().starts_with(Paths()->SecureDocumentPath()));
    EXPECT_EQ(File::ReadAllText(coins), "old coins\n");
    EXPECT_FALSE(File::Exists(Secure("CoinTransactionLog.dk")));

    // Once moved, the log is this layout's: an older game's later file stays where it is and takes nothing over.
    File::WriteAllText(coins, "new coins\n");
    File::WriteAllText(Secure("CoinTransactionLog.dk"), "older again\n");
    EXPECT_EQ(File::ReadAllText(Paths()->LogFile("CoinTransactionLog.dk")), "new coins\n");
    EXPECT_EQ(File::ReadAllText(Secure("CoinTransactionLog.dk")), "older again\n");
    // The second log still moves after the first has been dealt with, and asking again finds the
    // moved file with its text unchanged.
    EXPECT_EQ(File::ReadAllText(Paths()->LogFile("Loading.dbg")), "old loading\n");
    EXPECT_EQ(File::ReadAllText(Paths()->LogFile("Loading.dbg")), "old loading\n");
}

TEST_F(Storage, AShippedFileIsCopiedOutOnceAndThenCountsAsADownload)
{
    using enum FileRequestManager::FileSource;
    AddResource("Shop/sign.txt", "shipped");
    const auto files = FileRequestManager::Instance();
    // The first lookup finds the shipped file and copies it out; the second finds that copy, so
    // the same name now gives another source.
    EXPECT_EQ(files->Resolve("Shop/sign.txt").Source, Application);
    EXPECT_EQ(files->Resolve("Shop/sign.txt").Source, Download);
    EXPECT_FALSE(files->FileExists("missing"));
    // Even an empty file counts as present.
    File::WriteAllText(Paths()->GetCachePath("cached"), "");
    EXPECT_EQ(files->Resolve("cached").Source, Cache);

    FileRequest request;
    request.Load("Shop/sign.txt");
    // The data is there as soon as Load returns, with no frame or wait in between, and a progress
    // of 1 means finished.
    EXPECT_EQ(AsText(request.Data), "shipped");
    EXPECT_EQ(request.Progress, 1);
}

TEST_F(Storage, ValuesAreKeptAsTextsAcrossLaunches)
{
    const DateTime date(2031, 2, 3, 16, 5, 6);
    // As a float this is 5592405.5, which needs eight digits. A text of six digits, a common
    // default, would read back as another number.
    Prefs()->SetFloat("float", 16777216.0f / 3);
    Prefs()->SetDateTime("date", date);
    // Writing no date here leaves the earlier one in place, as the reads after the relaunch show.
    // UserConfigService does remove it, which the end of the test checks.
    Prefs()->SetDateTime("date", std::nullopt);
    Prefs()->SetString("junk", "2x");
    // A null text still makes a key: HasKey is true, while FindString finds no value.
    Prefs()->SetString("absent", nullptr);
    Prefs()->SetArrayList("list", Json::List({1, "a"}));
    Prefs()->SetHashSet("set", {"b", "a"});
    Relaunch();

    EXPECT_EQ(Prefs()->GetFloat("float"), 16777216.0f / 3);
    EXPECT_EQ(Prefs()->GetString("date"), "2031-02-03 16:05:06");
    EXPECT_EQ(Prefs()->GetDateTime("date"), date);
    // A text that is there but is no number reads as 0. The caller's default is for a missing key,
    // as in the next line.
    EXPECT_EQ(Prefs()->GetInt("junk", 7), 0);
    EXPECT_EQ(Prefs()->GetInt("missing", 7), 7);
    EXPECT_TRUE(Prefs()->HasKey("absent") && !Prefs()->FindString("absent"));
    // The stored list is valid JSON of another kind, so the answer is null and not the empty table
    // passed as the default.
    EXPECT_TRUE(Prefs()->GetHashtable("list", Json::Table()).IsNull());
    EXPECT_EQ(Prefs()->GetArrayList("list").Count(), 2);
    EXPECT_EQ(Prefs()->GetHashSet("set").size(), 2u);
    EXPECT_TRUE(File::Exists(Secure("playerPrefs.db-wal")));

    UserConfigService::Instance()->SetDateTime("date", std::nullopt);
    EXPECT_FALSE(Prefs()->GetDateTime("date"));
}

// A table that is stored as no JSON reads as the caller's default and leaves a breadcrumb; one that is JSON of another
// kind, or nothing, reads as none.
TEST_F(Storage, AStoredTableThatIsNoJsonReadsAsTheDefaultWithABreadcrumb)
{
    std::vector<std::string> crumbs;
    Vessa::Diagnostics::CrashTrail::SetSinks({.BreadCrumb = [&](const std::string& text) { crumbs.push_back(text); }});
    Prefs()->SetString("broken", "{\"a\": ");
    Prefs()->SetString("list", "[1]");
    Prefs()->SetString("blank", "");
    // The marker inside lets the checks tell the caller's default from a null answer.
    const Json fallback = Json::Table({{"fallback", 1}});
    EXPECT_EQ(Prefs()->GetHashtable("broken", fallback)["fallback"].AsInt(), 1);
    EXPECT_TRUE(Prefs()->GetHashtable("list", fallback).IsNull());
    EXPECT_TRUE(Prefs()->GetHashtable("blank", fallback).IsNull());
    EXPECT_EQ(Prefs()->GetHashtable("missing", fallback)["fallback"].AsInt(), 1);
    // The sink refers to the local list, so it is taken off before the test ends; a later
    // breadcrumb would otherwise write to a list that is gone.
    Vessa::Diagnostics::CrashTrail::SetSinks({});
    // Exactly one breadcrumb, for the broken text; the list, the blank text and the missing key
    // leave none.
    EXPECT_EQ(crumbs, std::vector<std::string>{"GetHashtable:broken"});
}

// Texts that another writer, or an older version, left under a key read as the Part's forms say: a flag is on only
// for a stored 1, and an empty text is no set and no list.
TEST_F(Storage, StoredTextsOfOtherFormsReadAsFlagsOffOrAsTheDefault)
{
    Prefs()->SetBool("on", true);
    EXPECT_EQ(Prefs()->GetString("on"), "1");
    for (const char* text : {"2", "true", "True", ""}) {
        Prefs()->SetString("flag", text);
        EXPECT_FALSE(Prefs()->GetBool("flag")) << text;
    }
    Prefs()->SetString("empty", "");
    // The two readers differ on an empty text: the set gives the caller's default, the list gives
    // null.
    EXPECT_EQ(Prefs()->GetHashSet("empty", {"kept"}), IPreferences::StringSet{"kept"});
    EXPECT_TRUE(Prefs()->GetArrayList("empty", Json::List({1})).IsNull());
    Prefs()->SetString("table", "{}");
    EXPECT_TRUE(Prefs()->GetArrayList("table", Json::List({1})).IsNull());

    // A null table or list writes no key at all, whereas the empty set below is written as "[]".
    Prefs()->SetHashtable("none", Json());
    Prefs()->SetArrayList("none", Json());
    EXPECT_FALSE(Prefs()->HasKey("none"));
    Prefs()->SetHashSet("none", {});
    EXPECT_EQ(Prefs()->GetString("none"), "[]");

    // Without a store at all, the player's settings read as their defaults and their writes go nowhere.
    Prefs()->SetInt("coins", 5);
    Prefs()->Close();
    // Kept before the reset, which makes Prefs() lose hold of this store. The last two lines show
    // that, once closed, it answers as if it had no keys, although "coins" was written.
    const auto closed = Prefs();
    Preferences::Reset();
    const auto config = UserConfigService::Instance();
    config->SetInt("coins", 6);
    EXPECT_FALSE(config->HasKey("coins"));
    EXPECT_EQ(config->GetInt("coins", 7), 7);
    EXPECT_EQ(config->GetString(UserConfigKey::CountryCode, UserConfigKey::ClientDefaultCountryCode), "Unknowns");
    EXPECT_FALSE(config->GetDateTime("date"));
    EXPECT_EQ(config->GetArrayList("list", Json::List({1})).Count(), 1);
    EXPECT_FALSE(closed->HasKey("coins"));
    EXPECT_EQ(closed->GetString("coins"), "");
}

TEST_F(Storage, WritesMadeTogetherAreInTheFileWhenTheyReturnOrNoneOfThemIs)
{
    Preferences::Together([] {
        Prefs()->SetInt("music", 1);
        Prefs()->SetInt("effects", 1);
    });
    // The first write had already changed "music" when the error came. Both writes are undone, and
    // the error still reaches the caller.
    EXPECT_THROW(Preferences::Together([] {
                     Prefs()->SetInt("music", 0);
                     Prefs()->SetInt("half", 1);
                     throw std::runtime_error("cut short");
                 }),
                 std::runtime_error);
    // The file and its log as they stand, without the store's own closing.
    const Bytes log = File::ReadAllBytes(Secure("playerPrefs.db-wal"));
    // The file is read here, and the log above, before RelaunchOn closes the store, because
    // arguments are evaluated before the call. The pair is thus what a sudden end of the process
    // would leave.
    RelaunchOn(File::ReadAllBytes(Secure("playerPrefs.db")), log);

    EXPECT_EQ(Prefs()->GetInt("music"), 1);
    EXPECT_EQ(Prefs()->GetInt("effects"), 1);
    EXPECT_FALSE(Prefs()->HasKey("half"));
}

TEST_F(Storage, AClosedStoreAnswersDefaultsAndDoesNotBringItsFileBack)
{
    Prefs()->SetInt("coins", 5);
    Prefs()->Close();
    File::Delete(Secure("playerPrefs.db"));
    // Neither this write nor the wipe may open the file again: after Close the store drops them,
    // and the deleted file stays gone.
    Prefs()->SetInt("coins", 6);
    Prefs()->DeleteAll();
    EXPECT_EQ(UserConfigService::Instance()->GetInt("coins", -1), -1);
    EXPECT_FALSE(File::Exists(Secure("playerPrefs.db")));
}

TEST_F(Storage, ADamagedFileIsKeptAsideAndTheLaunchGoesOn)
{
    const Bytes whole = FileWithManyKeys();
    // Four kinds of damage: bytes that are no database, an empty file, one cut off after 50 bytes
    // and one cut in half.
    for (const Bytes& damaged : {Bytes(5000, 'x'), Bytes(), Bytes(whole.begin(), whole.begin() + 50),
                                 Bytes(whole.begin(), whole.begin() + std::ssize(whole) / 2)}) {
        SCOPED_TRACE(damaged.size());
        // Needed in every round, since the oldest damaged file is the one kept; the copy from the
        // round before would stay and fail the comparison.
        File::Delete(Secure("playerPrefs_crash.db"));
        RelaunchOn(damaged);
        Prefs()->SetInt("after", 1);
        EXPECT_TRUE(Prefs()->GetBool("after"));
        EXPECT_EQ(File::ReadAllBytes(Secure("playerPrefs_crash.db")), damaged);
        // The file the repair works on must not be left behind.
        EXPECT_FALSE(File::Exists(Secure("playerPrefs-fix.db")));
    }
}

TEST_F(Storage, ARepairSavesTheRowsAndKeepsTheOldestDamagedFile)
{
    Bytes file = FileWithManyKeys();
    // Counted from zero, page 2 covers the bytes from 8192 up to 12288. It is blanked while the
    // pages around it stay whole, so the rows can still be read one by one.
    constexpr int PageSize = 4096, IndexRoot = 2;
    std::fill_n(file.begin() + IndexRoot * PageSize, PageSize, 0);
    RelaunchOn(file);
    EXPECT_EQ(Prefs()->GetInt("key1999"), 1999);

    // Damages the store a second time. The copy set aside must still be the first one, which held
    // the player's rows, and not these 100 bytes.
    RelaunchOn(Bytes(100, 'x'));
    EXPECT_EQ(File::ReadAllBytes(Secure("playerPrefs_crash.db")), file);
}

TEST_F(Storage, AFailedRepairStillLeavesAWorkingStore)
{
    // A folder with something in it stands where the repair wants its file, so deleting that path
    // fails.
    Directory::Create(Secure("playerPrefs-fix.db/blocked"));
    RelaunchOn(Bytes(5000, 'x'));
    // One fault is expected and no other; it is taken here as part of the test.
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("Could not delete")));
    Prefs()->SetInt("after", 1);
    EXPECT_EQ(Prefs()->GetInt("after"), 1);
    EXPECT_EQ(File::ReadAllBytes(Secure("playerPrefs_crash.db")), Bytes(5000, 'x'));
}

TEST_F(Storage, LaunchesAndVersionsAreCounted)
{
    // A first launch counts as both newly installed and changed in version; the second counts as
    // neither.
    EXPECT_TRUE(Scope().IsNewlyInstalled && Scope().IsAppVersionChanged);
    Relaunch();
    EXPECT_EQ(Scope().LaunchCount(), 2);
    EXPECT_FALSE(Scope().IsNewlyInstalled || Scope().IsAppVersionChanged);

    Details->ApplicationVersion = "1.1.0";
    Relaunch();
    EXPECT_TRUE(Scope().IsAppVersionChanged);
    EXPECT_EQ(Scope().LastInstalledApplicationVersion(), "1.0.0");

    // Two days, because this date is replaced by each write, unlike the date of the last reset
    // further down.
    for (const int day : {1, 2}) {
        Scope().SetLastCloudBackupDateTime(DateTime(2031, 1, day));
        EXPECT_EQ(Scope().LastCloudBackupDateTime(), DateTime(2031, 1, day));
    }

    Prefs()->DeleteAll();
    // Three launches have been made so far, and the permanent count survives the wipe, which
    // itself counts as one reset.
    EXPECT_EQ(Prefs()->PermanentPreferences().LaunchCount(), 3);
    EXPECT_EQ(Prefs()->PermanentPreferences().ResetCount(), 1);
    EXPECT_FALSE(Prefs()->HasKey("permanent:edit_day")) << "a key that the store did not have is not brought back";
    // The backup went with its restore: restoring again changes nothing.
    Prefs()->PermanentPreferences().SetLaunchCount(9);
    Prefs()->PermanentPreferences().Restore();
    EXPECT_EQ(Prefs()->PermanentPreferences().LaunchCount(), 9);
    Prefs()->PermanentPreferences().SetLaunchCount(3);
    const auto resetAt = Prefs()->PermanentPreferences().LastResetDateTime();
    ASSERT_TRUE(resetAt);
    // Dates are stored to the second, so without this pause a newly written one could look the
    // same as the first.
    RunSeconds(2);
    Prefs()->DeleteAll();
    EXPECT_EQ(Prefs()->PermanentPreferences().LastResetDateTime(), resetAt) << "the date keeps its first answer";
    // The older form of the key is version@build#code. After the wipe it is the one sign of an
    // earlier launch, so the next launch is counted as the second and not as a new installation.
    Prefs()->SetString("bus_last_app_version", "0.9.1@77#12");
    Relaunch();
    EXPECT_EQ(Scope().LaunchCount(), 2);
    EXPECT_FALSE(Scope().IsNewlyInstalled);
    EXPECT_EQ(Scope().FirstInstalledBuildVersion(), "77");
    EXPECT_EQ(Scope().FirstInstalledBundleVersionCode(), 12);

    // A code without a build: the code stands where the build would, and no code is recorded.
    Prefs()->DeleteAll();
    Prefs()->SetString("bus_last_app_version", "0.9.1#12");
    Relaunch();
    EXPECT_EQ(Scope().LaunchCount(), 2);
    EXPECT_EQ(Scope().FirstInstalledApplicationVersion(), "0.9.1");
    EXPECT_EQ(Scope().FirstInstalledBuildVersion(), "12");
    EXPECT_FALSE(Prefs()->HasKey("application:first_install_bundle_version_code"));
}

TEST_F(Storage, APlainStoreCountsNoLaunchAndKeepsNothingFromAWipe)
{
    EXPECT_EQ(Prefs()->PermanentPreferences().LaunchCount(), 1);
    // Closed first, so that two stores do not work on the same file.
    Prefs()->Close();
    // Opens the store directly and not through a launch. It becomes the shared instance, but no
    // launch is counted and no backup of the permanent keys is made for a wipe.
    const auto plain = Preferences::Instantiate(Paths());
    EXPECT_EQ(Preferences::Instance(), plain);
    EXPECT_EQ(plain->PermanentPreferences().LaunchCount(), 1) << "the file's count, not one more";
    plain->SetInt("coins", 5);
    plain->DeleteAll();
    EXPECT_FALSE(plain->HasKey("coins"));
    EXPECT_EQ(plain->PermanentPreferences().LaunchCount(), 0) << "the permanent keys go with the rest";
}

TEST_F(Storage, TheOldTextFileIsRead)
{
    File::WriteAllText(Secure("playerPrefs.txt"), R"({"coins": 12, "name": "Eva"})");
    PreferencesFile file;
    file.OpenOrCreate();
    // Numbers in the file are read as texts too, so 12 can be asked for as "12".
    EXPECT_EQ(file.GetString("coins"), "12");
    // Here a text that is no number gives the caller's default, unlike the database store, where
    // "2x" reads as 0.
    EXPECT_EQ(file.GetInt("name", 7), 7);
    // Opening another file drops the entries of the one before, and a missing file leaves none.
    file.OpenOrCreate("missing.txt");
    EXPECT_TRUE(file.Entries().empty());
}

TEST_F(Storage, APlayerKeepsTheTestGroupThatTheDeviceNumberGave)
{
    // The number comes from the first two digits in the text, here 1 and 2; a text without digits
    // gives 0.
    EXPECT_EQ(ABTestService::NumberOf("a1b2c3"), 12);
    EXPECT_EQ(ABTestService::NumberOf("abc"), 0);
    const int number = ABTestService::DeviceIdNum();
    ABTestService service;
    // The shares are built around the device's own number, so the test holds on any device. A
    // number below the first share gives A, below the first and second together B, and from there
    // on C: number is below number + 1, then below number + 1 again as the sum of number and 1,
    // then not below number + 0.
    EXPECT_EQ(service.InitUserTestGroup("a", number + 1, 1, 1), "A");
    EXPECT_EQ(service.InitUserTestGroup("b", number, 1, 1), "B");
    EXPECT_EQ(service.InitUserTestGroup("c", number, 0, 1), "C");
    // These shares would lead elsewhere, but test "c" already has its group and keeps it.
    EXPECT_EQ(service.InitUserTestGroup("c", 100, 0, 0), "C");

    ABTestSetting setting("NUXInitCoin_setting", ABTestGroup::NUXInitCoin);
    // Without a configuration the setting does not start, and the test stays off.
    EXPECT_FALSE(setting.InitSetting(service) || service.IsABTestEnable(ABTestGroup::NUXInitCoin));

    // The override file is read at its first use and kept; one that names a test twice is read again next time.
    File::WriteAllText(Secure("override_user_group.txt"), "junk,\r\nNUXInitCoin:B:x");
    EXPECT_TRUE(service.OverrideUserGroup().empty());
    // The first service has already looked for the override file and found none, so a new one is
    // needed to see it. There the entry "junk" without a colon is passed over.
    ABTestService forced;
    // A share of 100 would put the player in A; the override file says B and wins. The shares may
    // be texts or numbers.
    EXPECT_TRUE(setting.InitSetting(forced, Json::Parse(R"({"enabled": true, "group_a": "100", "group_b": 0})")));
    EXPECT_EQ(setting.UserGroupName, "B");
    // A null configuration changes nothing, so the test stays on. The text "false" in the next one
    // does turn it off.
    setting.InitSetting(forced, Json());
    EXPECT_TRUE(forced.IsABTestEnable(ABTestGroup::NUXInitCoin));
    setting.InitSetting(forced, Json::Parse(R"({"enabled": "false"})"));
    EXPECT_FALSE(forced.IsABTestEnable(ABTestGroup::NUXInitCoin));

    ABTestService twice;
    File::WriteAllText(Secure("override_user_group.txt"), "BundleLevel:B,BundleLevel:C");
    EXPECT_THROW(twice.OverrideUserGroup(), KeyError);
    File::WriteAllText(Secure("override_user_group.txt"), "BundleLevel:C");
    // The failed read was not kept, so the corrected file is read now. After that the result is
    // kept, even once the file is deleted.
    EXPECT_EQ(twice.OverrideUserGroup().at("BundleLevel"), "C");
    File::Delete(Secure("override_user_group.txt"));
    EXPECT_EQ(twice.OverrideUserGroup().at("BundleLevel"), "C");
}

TEST_F(StorageThreads, WorkersUseTheStoreWhileItIsReplaced)
{
    // Fetches both services anew in every round and holds on to neither, so the rounds meet the
    // old store, the new one and the moment between them.
    const auto work = [] {
        for (int count = 0; count < 20; ++count) {
            UserConfigService::Instance()->GetInt("count");
            StoragePath::Instance()->GetCachePath("x");
        }
    };
    const std::vector<Ptr<WorkItem>> workers{Tasks::Run(work), Tasks::Run(work)};
    Relaunch();
    // Waits for both workers before the fixture is taken down; otherwise they could still be using
    // the store and its folder.
    for (const auto& worker : workers)
        worker->Wait();
}
