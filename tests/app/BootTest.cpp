/*
 * Tests what happens around the start of the app: restoring a backup, the loading log, picture and
 * bar, version minimums, who is drawn to visit the boutique, and the alerts for a failed set-up.
 * Several tests stage a disk failure by putting a folder where a file belongs, which makes the
 * write or rename fail. The restore tests play a stop and the next start in one process, by
 * calling Restore and then FinishInterruptedRestore. The customer tests add their character rows,
 * start the player and then build the draw, in that order.
 */
#include "app/AppDelegate.h"
#include "app/CustomerDraw.h"
#include "app/boot/BackupFiles.h"
#include "app/boot/LoadingLog.h"
#include "app/boot/LoadingPicture.h"
#include "app/boot/StartViewModel.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/Character.h"
#include "device/Device.h"
#include "device/StoredSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateNode.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "net/NetworkManager.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/formats/Json.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/platform/VersionController.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>
#include <map>
#include <set>
#include <thread>
#include <tuple>

namespace {

using BootTest = FoundationTest;

// Searches depth first and returns the first match, the node itself included, or null. The pointer
// leads into the given tree, so that tree must outlive it.
const TemplateNode* FindElement(const TemplateNode& node, std::string_view name)
{
    if (node.Name == name)
        return &node;
    for (const TemplateNode& child : node.Children)
        if (const TemplateNode* found = FindElement(child, name))
            return found;
    return nullptr;
}

TEST_F(BootTest, TheSplashReadsAheadTemplatesThatTheGameHas)
{
    const TemplateNode splash = TemplateNode::Load(Resources::Source(), "scenes/Splash");
    const TemplateNode* screen = FindElement(splash, "MovieSplashScreen");
    // An assertion that stops the test, because the attribute is dereferenced right after.
    ASSERT_TRUE(screen && screen->Find("preload"));
    // Empty entries are dropped here and spaces trimmed below, so "a, b," counts as two names.
    const std::vector<std::string> names = Strings::Split(*screen->Find("preload"), ',', Strings::Empty::Remove);
    EXPECT_GE(names.size(), 2);
    for (const std::string& name : names)
        EXPECT_TRUE(Resources::Source().Has<SceneObject>(Strings::Trim(name))) << name;
}

TEST_F(BootTest, ARestoreReplacesNothingUnlessEveryFileIsCopied)
{
    using BackupFiles::Outcome;
    // Added only when absent, so the test can run alone or after another that has added the same
    // skin.
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    const std::string live = Paths()->GetSecureDocumentPath(DatabaseManager::UserDbName);
    File::WriteAllText(live, "local");
    const std::string cloud = Paths()->GetSecureDocumentPath("cloud");
    Directory::Create(cloud);
    File::WriteAllText(Path::Join(cloud, "TimeLog.dk"), "cloud");

    // An empty path gives no file to copy, which is told apart from a folder that was read but
    // holds no save.
    EXPECT_EQ(BackupFiles::Restore(""), Outcome::NotCopied);
    EXPECT_EQ(BackupFiles::Restore(cloud), Outcome::Unsound) << "a backup without the save";

    const std::string save = Path::Join(cloud, DatabaseManager::UserDbName);
    DatabaseManager::CreateUserDb(save);
    // A foreign device id is planted so that the last part can see it replaced by this device's
    // own.
    SQLite::SQLiteConnection(save).Execute("UPDATE user_data SET device_id = 'the-device-that-backed-up'");
    // The draft of the second file cannot be written.
    Directory::Create(Paths()->GetSecureDocumentPath("TimeLog.dk.restored"));
    // The save's draft could be written and the log's could not. The live save is untouched and
    // its draft is gone, so a failure among the drafts replaces nothing.
    EXPECT_EQ(BackupFiles::Restore(cloud), Outcome::NotCopied);
    EXPECT_EQ(File::ReadAllText(live), "local");
    EXPECT_FALSE(File::Exists(live + ".restored"));

    // With the obstacle gone, the same backup folder goes through, so nothing of the failed try
    // stands in its way.
    Directory::Delete(Paths()->GetSecureDocumentPath("TimeLog.dk.restored"));
    Json fresh = Json::List();
    // A cached top ten with one entry is saved beforehand; it has to read as empty after the
    // restore.
    fresh.Add("101");
    Prefs()->SetArrayList("ContestTopTenCache", fresh);
    Prefs()->Save();
    ASSERT_EQ(BackupFiles::Restore(cloud), Outcome::Restored);
    // The backup's player, on this device: the restored save names this one, not the device that backed up.
    const auto player = [](const std::string& path) {
        // The four columns are joined into one string, so a single comparison covers them all.
        return SQLite::SQLiteConnection(path).ExecuteScalar<std::string>(
            "SELECT user_id || ',' || user_level || ',' || user_coin || ',' || device_id FROM user_data");
    };
    // The expected row is the backup's own with its last part, the device id, exchanged. The user,
    // level and coins must come over unchanged.
    EXPECT_EQ(player(live), Strings::Replace(player(save), "the-device-that-backed-up", Device::Id()));
    EXPECT_EQ(File::ReadAllText(Paths()->GetSecureDocumentPath("TimeLog.dk")), "cloud");
    // A write followed by a read shows that the preferences still work after the files beneath
    // them were replaced.
    Prefs()->SetString("after", "yes");
    EXPECT_EQ(Prefs()->GetString("after"), "yes") << "the preferences are open again";
    EXPECT_EQ(Prefs()->GetArrayList("ContestTopTenCache", Json::List()).Items().size(), 0u)
        << "a top ten kept by the device that backed up asks the server again";
}

TEST_F(BootTest, ARestoreStoppedBetweenItsRenamesIsFinishedByTheNextStart)
{
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    const std::string cloud = Paths()->GetSecureDocumentPath("cloud");
    Directory::Create(cloud);
    DatabaseManager::CreateUserDb(Path::Join(cloud, DatabaseManager::UserDbName));
    // A backup of this device's own, which the restore puts in place as it is.
    SQLite::SQLiteConnection(Path::Join(cloud, DatabaseManager::UserDbName))
        .Execute("UPDATE user_data SET device_id = ?", {Device::Id()});
    // The order matters for what each round covers. Stopped at the first name, no file is in place
    // yet; stopped at "TimeLog.dk", the save is already the backup's and three drafts wait;
    // stopped at the last name, three files are in place.
    const std::vector<std::string> names = {DatabaseManager::UserDbName, "TimeLog.dk", "playerPrefs.txt",
                                            "player_preference.json"};
    // The save is left out because it has to remain a real database for the restore to accept it.
    for (const std::string& name : names)
        if (name != DatabaseManager::UserDbName)
            File::WriteAllText(Path::Join(cloud, name), R"({"from": "cloud"})");

    // The files go in place one by one; here the one named stops the restore as a kill would, after those before it.
    for (const std::string& stopping : names) {
        // Each round starts from "local" everywhere, so files restored by the round before cannot
        // make this one pass.
        for (const std::string& name : names)
            File::WriteAllText(Paths()->GetSecureDocumentPath(name), "local");
        const std::string blocked = Paths()->GetSecureDocumentPath(stopping);
        File::Delete(blocked);
        // A file cannot be renamed onto a folder, so the restore throws at this name instead of
        // returning an outcome.
        Directory::Create(blocked);
        EXPECT_THROW(BackupFiles::Restore(cloud), FileError) << stopping;
        // The folder is cleared away before the next start is played, since it would block the
        // same rename again.
        Directory::Delete(blocked);

        // This call stands for the next start. It works from what the stopped restore left on the
        // disk and puts the remaining drafts in place.
        EXPECT_TRUE(BackupFiles::FinishInterruptedRestore()) << stopping;
        EXPECT_FALSE(BackupFiles::TakeGivenUpRestore()) << stopping;
        for (const std::string& name : names) {
            const std::string target = Paths()->GetSecureDocumentPath(name);
            // Bytes are compared because the save is a binary database. Existence is checked
            // first, as a missing file could not be read.
            EXPECT_TRUE(File::Exists(target) &&
                        File::ReadAllBytes(target) == File::ReadAllBytes(Path::Join(cloud, name)))
                << name << " is the backup's when " << stopping << " stopped the restore";
            EXPECT_FALSE(File::Exists(target + ".restored")) << name;
        }
        EXPECT_FALSE(BackupFiles::FinishInterruptedRestore()) << "a finished restore is done once";
        // The preferences are opened anew, because the files they rest on were replaced during the
        // round.
        Vessa::IO::Preferences::Instantiate(Paths(), Vessa::ApplicationDetails::CurrentDetails());
    }
}

// The drafts of a stopped restore are checked again by the next start: the save's, damaged since, replaces nothing,
// and neither do the drafts that wait beside it.
TEST_F(BootTest, AStoppedRestoreWhoseSaveWasDamagedSinceLeavesTheDevicesFiles)
{
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, Details);
    const std::string cloud = Paths()->GetSecureDocumentPath("cloud");
    Directory::Create(cloud);
    DatabaseManager::CreateUserDb(Path::Join(cloud, DatabaseManager::UserDbName));
    File::WriteAllText(Path::Join(cloud, "TimeLog.dk"), R"({"from": "cloud"})");
    const std::string save = Paths()->GetSecureDocumentPath(DatabaseManager::UserDbName);
    for (const std::string name : {DatabaseManager::UserDbName, "TimeLog.dk"})
        File::WriteAllText(Paths()->GetSecureDocumentPath(name), "local");
    // A folder in the save's place stops the restore at its first rename, so the save's draft is
    // still waiting.
    File::Delete(save);
    Directory::Create(save);
    EXPECT_THROW(BackupFiles::Restore(cloud), FileError);
    Directory::Delete(save);
    // The device's own save is put back, so that its survival can be checked at the end.
    File::WriteAllText(save, "local");
    // Without a draft there would be nothing to damage, and the checks below would prove little.
    ASSERT_TRUE(File::Exists(save + ".restored"));
    // The text opens as a SQLite file does but holds no database, so looking at the first words
    // alone would not find the damage.
    File::WriteAllText(save + ".restored", "SQLite format 3 and then nothing of a save");

    EXPECT_FALSE(BackupFiles::FinishInterruptedRestore());
    // Asking also clears the answer, which is why the second call gives false.
    EXPECT_TRUE(BackupFiles::TakeGivenUpRestore()) << "the start tells the player that the restore was given up";
    EXPECT_FALSE(BackupFiles::TakeGivenUpRestore()) << "once";
    EXPECT_EQ(File::ReadAllText(save), "local");
    EXPECT_FALSE(File::Exists(save + ".restored"));
    const std::string log = Paths()->GetSecureDocumentPath("TimeLog.dk");
    EXPECT_TRUE(File::ReadAllText(log) == "local" || File::ReadAllText(log) == R"({"from": "cloud"})");
    EXPECT_FALSE(File::Exists(log + ".restored"));
    EXPECT_FALSE(BackupFiles::FinishInterruptedRestore()) << "the journal went with the drafts";
    Vessa::IO::Preferences::Instantiate(Paths(), Vessa::ApplicationDetails::CurrentDetails());
}

TEST_F(BootTest, AFailedCopyIntoTheDebugLogIsNotCopiedAgain)
{
    const std::string file = Paths()->GetSecureDocumentPath("DebugLog.dk");
    AppDelegate::DebugLog.Init(Paths()->SecureDocumentPath());
    // From here on every write fails, as on a full disk.
    File::Delete(file);
    Directory::Create(file);

    int written = 0;
    // The counter sees each entry the log writes. Were the failed copy logged as an error too, it
    // would be counted here and copied again, and so on.
    const auto counting = Log::Written().Subscribe([&](const LogEntry&) { ++written; });
    const auto copying = Log::Written().Subscribe(&AppDelegate::CopyToDebugLog);
    Log::Error("The shelf is full");
    EXPECT_EQ(written, 1) << "the failure to copy the error is not copied in turn";
    // A second error raises the count by one again, so the first failure neither silences the log
    // nor adds entries later.
    Log::Error("The shelf is still full");
    EXPECT_EQ(written, 2);
    // The debug log is shared by the whole process, so it is closed before the next test.
    AppDelegate::DebugLog.Close();
}

TEST_F(BootTest, TheLoadingLogStartsAfreshOnlyOnceItHasGrownLarge)
{
    const std::string path = Path::Join(Paths()->LogPath(), "Loading.dbg");
    Directory::Create(Paths()->LogPath());
    // The two sizes lie on either side of the limit: 30000 characters are kept and appended to,
    // 40000 are dropped.
    for (const auto& [size, kept] : {std::pair{30000, true}, {40000, false}}) {
        File::WriteAllText(path, std::string(size, 'x'));
        // Each size gets a log of its own, since one that has been closed does not open again.
        LoadingLog log;
        log.InitFileLogger();
        log.Write("Show Loading");
        // An empty message adds no line, which the check of the text's ending shows as well.
        log.Write("");
        log.CloseLogger();
        log.Write("after the hand-over");
        log.InitFileLogger();
        log.Write("opened again");
        const std::string text = File::ReadAllText(path);
        // The filler at the front tells whether the old text was kept; the new lines come after it
        // in either case.
        EXPECT_EQ(text.starts_with("xxx"), kept) << size;
        EXPECT_THAT(text, testing::HasSubstr("Date Start:"));
        EXPECT_TRUE(text.ends_with("\nmessage:Show Loading\n"))
            << "nothing is written after the log is closed, nor is it opened again";
    }
}

TEST_F(BootTest, ALoadingLogThatCannotBeOpenedStopsNothingAndWritesNothing)
{
    // A folder where the file belongs: it can be neither deleted as a file nor appended to.
    const std::string path = Path::Join(Paths()->LogPath(), "Loading.dbg");
    Directory::Create(path);
    LoadingLog log;
    EXPECT_NO_THROW(log.InitFileLogger());
    EXPECT_NO_THROW(log.Write("Show Loading"));
    EXPECT_TRUE(Directory::Exists(path));
    // An empty folder shows that the message was not written to some file inside it either.
    EXPECT_TRUE(Directory::Files(path).empty());
}

TEST_F(BootTest, AStoredLoadingPictureThatCannotBeDecodedIsPassedOver)
{
    const std::string path = Paths()->GetSecureDocumentPath("loading.png");
    // First there is no file at all, then one that cannot be decoded; both give no picture and no
    // exception.
    EXPECT_FALSE(LoadingPicture::FromFile(path));
    // The text begins with the first four bytes of a PNG signature, so the file looks like a
    // picture until it is read further.
    File::WriteAllText(path, "\x89PNG but not really");
    EXPECT_FALSE(LoadingPicture::FromFile(path));
}

TEST_F(BootTest, BundleProgressFromAWorkerIsTakenOnTheMainThread)
{
    const auto boot = New<StartViewModel>();
    // The thread is joined before the checks, so both calls have been made by then. That the bar
    // still reads 0 shows they were held back, not that they were late.
    std::thread([&] {
        boot->OnSetupStart();
        boot->OnSetupUpdateProcess(0.5f);
    }).join();
    EXPECT_EQ(boot->LoadingProcess, 0);
    EXPECT_EQ(boot->BundleState(), "");
    // Running frames lets the main thread take the waiting reports.
    RunFrames(2);
    EXPECT_EQ(boot->LoadingProcess, 10) << "half of the set-up, which is the first fifth";
    EXPECT_EQ(boot->BundleState(), "Setup");

    // The check's start names it and leaves the bar until the check reports its share: 20 + 2.5, truncated.
    boot->OnCheckForUpdateStart();
    // Called on the main thread, the report shows at once, with no frame in between.
    EXPECT_EQ(boot->BundleState(), "Connecting");
    EXPECT_EQ(boot->LoadingProcess, 10);
    boot->OnCheckForUpdateProcess(0.5f);
    EXPECT_EQ(boot->LoadingProcess, 22);
}

TEST_F(BootTest, ARemoteLoadingScreenNameCannotLeaveItsFolder)
{
    SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    // The marker would be overwritten if one of the names were accepted.
    StoredSettings::SetString(LoadingPicture::SettingKey, "kept");
    // The names climb out at once, climb out after entering a folder, and start from the root. The
    // second steps down one folder and up two, so it ends outside as well.
    for (const char* name : {"../playerPrefs.db", "a/../../b.png", "/etc/passwd"}) {
        game->UpdateLoadingScreen(name);
        // A few frames are run before the check, so a change made later than the call itself would
        // show too.
        RunFrames(3);
        EXPECT_EQ(StoredSettings::GetString(LoadingPicture::SettingKey), "kept") << name;
    }
}

TEST(VersionCodeTest, IsTheSecondNumberOrNothing)
{
    // The code is the number after the first dot, with or without a third part. A missing part,
    // letters, a lone sign and a number too large for an int give 0.
    const std::pair<const char*, int> cases[] = {
        {"3.100.0", 100}, {"1.47", 47}, {"2.x.1", 0}, {"2", 0}, {"", 0}, {"2.-", 0}, {"2.99999999999", 0},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(VersionController::GetVersionCode(text), code) << text;
}

TEST_F(BootTest, TheRemoteMinimumsOfThisStoreAloneApplyToTheVersions)
{
    const auto holder = SceneObject::Create("VersionController");
    VersionController& versions = *holder->AddComponent<VersionController>();
    // Each entry maps a store to its minimum. The first names the store these tests run as and the
    // second another one, so only the first may change a value here.
    versions.UpdateFromConfigJson(Json::Parse(R"({"VIEW_PROFILE": {"ggl": 30}, "OUTFIT_MESSAGE": {"amz": 40}})"));
    EXPECT_EQ(versions.CurrentVersionControlObject().ViewProfileMinVersion, 30);
    EXPECT_EQ(versions.CurrentVersionControlObject().ShareOutfitMinVersion, 29) << "another store's minimum";
    // The second number of the version is compared: 29 is below the minimum of 30, while 30 meets
    // it, so the minimum itself is enough.
    EXPECT_FALSE(versions.ViewProfileEnabled("1.29.0"));
    EXPECT_TRUE(versions.ViewProfileEnabled("1.30.0"));
    // Asking for the other store by name gives 29 as well, so its 40 was not stored for it either.
    EXPECT_EQ(versions.GetCurrentPlatformVCO(Vessa::BuildPlatform::Platform::amz).ShareOutfitMinVersion, 29);

    // A bare number in place of the table is ignored, and the 30 set before stays.
    versions.UpdateFromConfigJson(Json::Parse(R"({"VIEW_PROFILE": 12})"));
    EXPECT_EQ(versions.CurrentVersionControlObject().ViewProfileMinVersion, 30) << "an entry that is no table";
}

using CustomerDrawTest = PlayerDataTest;

TEST_F(CustomerDrawTest, NobodyToAssistIsAnEmptyVisit)
{
    StartPlayer();
    const CustomerDraw draw(Data, 1, {});
    // With no character rows added and nobody in the boutique, the visit comes back with both
    // parts null, which callers have to allow for.
    const auto visit = draw.ShopperInNeed();
    EXPECT_FALSE(visit.Character);
    EXPECT_FALSE(visit.Occasion);
}

TEST_F(CustomerDrawTest, OnlyAUniqueCustomerWhoIsInTheBoutiqueIsKeptFromComingAgain)
{
    constexpr int inside = 51, outside = 52, unique = 60;
    const std::vector<std::pair<int, std::string>> characters{{inside, DB::CharacterType::Customer},
                                                              {outside, DB::CharacterType::Customer},
                                                              {unique, DB::CharacterType::UniqueCustomer}};
    // The rows are added before the player starts, as the player's data is built on them.
    for (const auto& each : characters)
        Add<DB::Character>([&each](auto& character) {
            character.CharacterId = each.first, character.CharacterType = each.second;
            character.SpawnWeight = 10, character.UnlockLevel = 1;
        });
    StartPlayer();
    // Starting the player may have unlocked some of them already, so only the missing ones are
    // added.
    for (const auto& each : characters)
        if (!Data->HasUserUnlockCharacter(each.first))
            Data->AddUserUnlockCharacter(each.first);
    // A shopper who is in already may come again, as often as one who is not; the unique customer who is in may not.
    const CustomerDraw draw(Data, 1, {inside, unique});
    std::map<int, int> visits;
    // The weights are equal, so 100 draws all but rule out missing either ordinary customer by
    // chance.
    for (int each = 0; each < 100; ++each) {
        const auto visit = draw.Shopper();
        ASSERT_TRUE(visit.Character);
        ++visits[visit.Character->CharacterId];
    }
    EXPECT_GT(visits[inside], 0);
    EXPECT_GT(visits[outside], 0);
    // Indexing the map gives 0 for an id that was not drawn.
    EXPECT_EQ(visits[unique], 0);
}

// A shopper whose content is not on the device comes as one of the customers of the first level; a starter who is
// in already is not drawn again while another is out, and a full floor takes any starter rather than none.
TEST_F(CustomerDrawTest, AStandInIsAStarterWhoIsNotInAlready)
{
    // The first three are starters. The others each fail on one point: 54 on the level, 55 and 56
    // on the type.
    const std::vector<std::tuple<int, std::string, int>> characters{
        {51, DB::CharacterType::Customer, 1}, {52, DB::CharacterType::Customer, 1},
        {53, DB::CharacterType::Customer, 1}, {54, DB::CharacterType::Customer, 2},
        {55, DB::CharacterType::Staff, 1},    {56, DB::CharacterType::UniqueCustomer, 1}};
    for (const auto& [id, type, level] : characters)
        Add<DB::Character>([&](auto& character) {
            character.CharacterId = id, character.CharacterType = type, character.UnlockLevel = level;
        });
    StartPlayer();
    // Each case pairs who is in with who may be drawn. In the second, 51 is in twice: three
    // entries but two different starters, so 53 is still out and is the one drawn.
    const std::vector<std::pair<std::vector<int>, std::set<int>>> cases{
        {{}, {51, 52, 53}}, {{51, 52, 51}, {53}}, {{51, 52, 53}, {51, 52, 53}}};
    for (const auto& [present, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(present));
        const CustomerDraw draw(Data, 1, present);
        std::set<int> drawn;
        // If the three starters are drawn evenly, 60 draws miss one of them about once in ten
        // billion runs, so the exact set can be expected.
        for (int each = 0; each < 60; ++each) {
            const auto starter = draw.Starter();
            ASSERT_TRUE(starter);
            drawn.insert(starter->CharacterId);
        }
        EXPECT_EQ(drawn, expected);
    }
}

// A quest that brings a unique customer for some hours ends her stay that long after the device's local time; she
// comes until then, and only until then, in a zone either side of UTC.
TEST_F(CustomerDrawTest, AUniqueCustomersTimedStayEndsByTheDevicesClock)
{
    constexpr int unique = 60;
    Add<DB::Character>([](auto& character) {
        character.CharacterId = unique, character.CharacterType = DB::CharacterType::UniqueCustomer;
        character.SpawnWeight = 10, character.UnlockLevel = 1;
    });
    StartPlayer();
    Data->AddUserUnlockCharacter(unique);
    // The zone is process-wide, so it is reset on leaving the test, also when an assertion ends it
    // early.
    const ScopeExit zone([] { Clock::SetZone(std::nullopt); });
    // Taking local time for UTC would be off by the zone. At -5 a four-hour stay would be over an
    // hour before it began; at +3 it would last seven hours.
    for (const double hours : {-5.0, 3.0}) {
        SCOPED_TRACE(hours);
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        Clock::SetZone(TimeSpan::FromHours(hours));
        Data->UpdateUnlockedCharacterStateEndDateByDuration(unique, 4);
        // A new draw is built for each question, so the answer follows the clock as it stands
        // then.
        const auto comes = [&] { return CustomerDraw(Data, 1, {}).Shopper().Character != nullptr; };
        EXPECT_TRUE(comes()) << "at the start of her stay";
        // The steps add up: 3.9 hours is just inside the stay of 4, and 4.1 just past it.
        Clock::Advance(TimeSpan::FromHours(3.9));
        EXPECT_TRUE(comes()) << "near its end";
        Clock::Advance(TimeSpan::FromHours(0.2));
        EXPECT_FALSE(comes()) << "once it has ended";
    }
}

}

namespace {

// A failed unpacking of the newer updater with room on the disk is told by its own code and then by the general one;
// the older updater's by the general one alone; a full disk by its own.
TEST_F(BootTest, AFailedSetUpIsToldByItsAlertsInOrder)
{
    // One failed set-up and the alert titles it should give, in the order they are shown.
    struct Case {
        bool IsNewerUpdater;
        bool IsOutOfRoom;
        std::vector<std::string> Titles;
    };
    const Case cases[] = {
        {true, false, {"Unexpected Error - 3003A", "Unexpected Error - 3003"}},
        {false, false, {"Unexpected Error - 3003"}},
        {true, true, {"Disk Full - 3002"}},
    };
    for (const Case& test : cases) {
        const auto updater = New<Vessa::WebService::ParallelBundleUpdateService>();
        updater->UseNewBundleUpdateService = test.IsNewerUpdater;
        // The message is set in the full-disk case too, so that case shows that lack of room takes
        // precedence over it.
        updater->ExtractInitialBundleExceptionMessage = "damaged:Shop01.ggl.assetbundle";
        updater->ExtractInitialBundlesNotEnoughSpace = test.IsOutOfRoom;
        const auto failure = StartViewModel::SetupFailureOf(*updater, 10'000'000'000);
        std::vector<std::string> titles;
        for (const auto& alert : failure.Alerts)
            titles.push_back(alert->Title);
        // Comparing whole lists checks the order and that no further alert is added.
        EXPECT_EQ(titles, test.Titles);
        EXPECT_EQ(failure.IsUnexpected, !test.IsOutOfRoom);
    }
    // A service left at its defaults and without a message gets the newer updater's code in its
    // first alert.
    const auto updater = New<Vessa::WebService::ParallelBundleUpdateService>();
    EXPECT_EQ(StartViewModel::SetupFailureOf(*updater, 10'000'000'000).Alerts.front()->Content,
              "Unexpected Error 3003A. Please restart your game.");
}

}
