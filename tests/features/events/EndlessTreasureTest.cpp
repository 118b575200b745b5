/*
 * Drives the endless treasure event from its JSON files through the service, the store and the
 * panel. Publish writes a version's files, dated relative to now, either on the device or in the
 * folder a local back end serves; Started runs the service on them until each current treasure has
 * its progress record; Stored reads that progress back from the save. Progress is two content ids,
 * the highest unlocked and the highest claimed, and nearly every check is about how purchases,
 * claims, failed writes or relaunches move that pair. Derived fixtures add a back end with a
 * store, a download server, or a screen with the panel. The order inside a test matters: the
 * player first, then the files, then the service.
 */
#include "features/events/EndlessTreasureService.h"

#include "backend/Server.h"
#include "controller/GameController.h"
#include "data/RowServices.h"
#include "data/catalogue/Props.h"
#include "data/economy/ChicChoiceContent.h"
#include "device/Device.h"
#include "device/Store.h"
#include "engine/RealTimeHold.h"
#include "engine/scene/SceneObject.h"
#include "features/events/EndlessTreasureTool.h"
#include "features/events/EndlessTreasureView.h"
#include "features/store/QoxaIapService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/PreferencesDB.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/time/TimeManager.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "net/HttpRequest.h"
#include "net/NetworkManager.h"
#include "net/ServerSettings.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "services/platform/FirebaseStorageService.h"
#include "support/Folders.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/light/UIViewController.h"

#include <gmock/gmock.h>
#include <httplib.h>

using namespace Taliko::EndlessTreasureEvent;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One reward of a chain in short form. Rows with the same Treasure and Level make up one step, and
// Order is their place within it. An empty Sku makes the step free; Kind ends up as RewardTypeId.
struct Row {
    int Id, Treasure, Level, Order;
    std::string Sku;
    int Kind, Value, Amount;
};

class EndlessTreasureTest : public PlayerDataTest {
protected:
    static DateTime Now() { return TimeManager::Instance()->CurrentTime(); }

    /// Writes a version's three files where a finished download leaves them; the window of each treasure is given
    /// in days from now.
    static void Publish(const std::string& root, int version, const std::vector<std::tuple<int, int, int>>& treasures,
                        const std::vector<Row>& contents, const std::string& unlockLevel = "2",
                        const std::map<int, int>& repeatDays = {})
    {
        // The version is part of the folder, so publishing another version leaves the earlier
        // files alone, while publishing the same version again overwrites them.
        const std::string folder = Path::Join(root, fmt::format("EndlessTreasure/{}", version));
        Directory::Create(folder);
        std::vector<Ptr<EndlessTreasure>> events;
        for (const auto& [id, from, to] : treasures) {
            const auto treasure = New<EndlessTreasure>();
            treasure->EndlessTreasureId = id;
            treasure->TreasureName = fmt::format("Treasure {}", id);
            // Dates relative to now keep the cases independent of the day they run: {1, -1, 1} is
            // running, {2, -5, -1} has ended and {1, 5, 9} is still to come.
            treasure->StartTime = Now().AddDays(from);
            treasure->EndTime = Now().AddDays(to);
            // Zero stands for a treasure that does not come back. The map is const, so at() is
            // needed, and it would throw for an id without an entry, hence the contains() before
            // it.
            treasure->RepeatDays = repeatDays.contains(id) ? repeatDays.at(id) : 0;
            events.push_back(treasure);
        }
        std::vector<Ptr<EndlessTreasureContent>> rows;
        for (const Row& row : contents) {
            const auto content = New<EndlessTreasureContent>();
            content->EndlessTreasureContentId = row.Id;
            content->EndlessTreasureId = row.Treasure;
            content->Level = row.Level;
            content->Order = row.Order;
            content->SKU = row.Sku;
            content->RewardTypeId = row.Kind;
            content->Value = row.Value;
            content->Amount = row.Amount;
            rows.push_back(content);
        }
        // The unlock level is stored as text in a single config row. The default "2" holds
        // treasures back until the player's level is raised; the panel tests pass "1" so that the
        // treasure shows without a level-up.
        const auto setting = New<EndlessTreasureConfig>();
        setting->EndlessTreasureConfigId = 1;
        setting->Key = "UnlockLevel";
        setting->Value = unlockLevel;
        File::WriteAllText(Path::Join(folder, EndlessTreasure::JsonName), TypedJson::Serialize(events));
        File::WriteAllText(Path::Join(folder, EndlessTreasureContent::JsonName), TypedJson::Serialize(rows));
        File::WriteAllText(Path::Join(folder, EndlessTreasureConfig::JsonName),
                           TypedJson::Serialize(std::vector{setting}));
    }
    // Inside the fixtures this name hides the global Device class, so code here that needs the
    // class has to write ::Device.
    static std::string Device() { return EndlessTreasureTool::LocalPath(""); }

    // Starts a service and waits until its files are read and the progress of every current
    // treasure is loaded; with no current treasure the second condition holds at once. It suits
    // only starts that are expected to succeed: where IsReady stays false the wait would run out
    // and fail the test, so such tests call Start themselves.
    Ptr<EndlessTreasureService> Started(bool enabled, int version)
    {
        const auto service = New<EndlessTreasureService>();
        service->Start(enabled, version);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and the function
        // returns the service.
        EXPECT_TRUE(RunUntil(
            [&] {
                return service->IsReady() &&
                       std::ranges::all_of(service->CurrentEndlessTreasure, [](const auto& treasure) {
                           return treasure->CurrentEndlessTreasureStatus != nullptr;
                       });
            },
            60));
        RunFrames(3);
        return service;
    }

    static std::vector<int> Ids(const std::vector<Ptr<EndlessTreasure>>& treasures)
    {
        std::vector<int> ids;
        for (const auto& treasure : treasures)
            ids.push_back(treasure->EndlessTreasureId);
        return ids;
    }

    /// The stored progress, once every write has reached the store.
    std::pair<int, int> Stored(int treasureId, std::pair<int, int> expected, const std::string& run = "")
    {
        // A pair that no real progress has, so that a key never written shows up as -1, -1 in a
        // failed comparison.
        std::pair<int, int> stored{-1, -1};
        const auto read = [&] {
            // The first run of a treasure has no suffix, as in EndlessTreasure_2; the second run
            // passes "_1" and reads EndlessTreasure_2_1.
            const std::string key = fmt::format("EndlessTreasure_{}{}", treasureId, run);
            const std::string text = Data->GetSavedSetting(key, key);
            if (text.empty())
                return false;
            const auto status = TypedJson::Deserialize<Ptr<UserEndlessTreasureStatus>>(text);
            // The last pair read is kept even when it is not the expected one, so that after a
            // timeout the caller's EXPECT_EQ prints what was really stored.
            stored = {status->LastUnlockedContentId, status->LastClaimededContentId};
            return stored == expected;
        };
        (void)AwaitInRealTime(read, 60);
        return stored;
    }

    // Treasure 1 has the steps 1, 2, 3 and 5, and the gap at 4 is deliberate. Its step 2 is paid
    // and holds contents 2 and 3, whose Order runs against their ids. Treasure 2 has contents 21
    // to 23, the last one paid. In these tests kind 1 pays coins, kind 2 gems and kind 4 tickets.
    // Many expected pairs below are ids from this table, so renumbering a row changes them.
    const std::vector<Row> Chain{{1, 1, 1, 1, "", 2, 10, 10},          {2, 1, 2, 2, "et_two_0.99", 1, 500, 500},
                                 {3, 1, 2, 1, "et_two_0.99", 4, 3, 3}, {4, 1, 3, 1, "", 2, 20, 20},
                                 {5, 1, 5, 1, "", 1, 100, 100},        {21, 2, 1, 1, "", 1, 300, 300},
                                 {22, 2, 2, 1, "", 2, 5, 5},           {23, 2, 3, 1, "et_late_1.99", 2, 7, 7}};
};

}

TEST_F(EndlessTreasureTest, TheSwitchAndThePlayersLevelDecideWhichCurrentTreasuresShow)
{
    StartPlayer();
    // Three situations in one version: treasure 1 runs and has contents, 2 ended yesterday, and 3
    // runs but has no row in Chain.
    Publish(Device(), 7, {{1, -1, 1}, {2, -5, -1}, {3, -1, 1}}, Chain);
    New<EndlessTreasureService>()->OnLevelUp(); // before its files a level-up changes nothing

    const auto service = Started(true, 7);
    EXPECT_THAT(Ids(service->AllEndlessTreasureList), ElementsAre(1, 2, 3));
    EXPECT_THAT(Ids(service->CurrentEndlessTreasure), ElementsAre(1, 3));
    // Below the unlock level both wait, each with a new record of its progress.
    EXPECT_THAT(service->EndlessTreasureTobeNotified.Get(), IsEmpty());
    // The dictionary holds the treasures that still wait to be shown. Treasure 3 remains in it
    // after the level-up below, because without contents it cannot be shown.
    EXPECT_THAT(service->TryEnableFeatureDict->Keys(), ElementsAre(1, 3));
    // The new record is written to the save at the start, before anything is bought or claimed.
    EXPECT_EQ(Stored(1, {0, 0}), std::pair(0, 0));

    int notices = 0;
    const auto subscription =
        service->EndlessTreasureNotifyService->Watch("EndlessTreasureTobeNotified", [&] { ++notices; });
    // Setting the level does not reach this service by itself here; OnLevelUp is what makes it
    // look at the waiting treasures again.
    Player()->UserLevel = 2;
    service->OnLevelUp();
    EXPECT_THAT(Ids(service->EndlessTreasureTobeNotified), ElementsAre(1)) << "treasure 3 has no contents";
    EXPECT_EQ(notices, 1);
    EXPECT_THAT(service->TryEnableFeatureDict->Keys(), ElementsAre(3));
    // Treasure 1 is already shown and 3 still cannot be, so a second call changes nothing and must
    // not notify the watchers again.
    service->OnLevelUp();
    EXPECT_EQ(notices, 1);

    // Switched off, the files are read and the treasures prepared, but none shows at any level.
    const auto off = Started(false, 7);
    EXPECT_THAT(Ids(off->CurrentEndlessTreasure), ElementsAre(1, 3));
    EXPECT_THAT(off->EndlessTreasureTobeNotified.Get(), IsEmpty());
    EXPECT_FALSE(off->IsEnable.Get());
}

// The files of the item offers: each thumbnail from the usual place; a prop's bundles from the asset-bundle server,
// in one folder live and in the folder of its kind on a development server; a floor tile and a currency fetch no
// bundle.
TEST_F(EndlessTreasureTest, APropsBundlesComeFromTheAssetServerAndAFloorTileFetchesNone)
{
    // Before the start, which reads the props.
    Add<DB::Props>([](auto& row) {
        // One prop with two bundles whose names begin differently: on a development server the
        // prefix picks the folder, Props for Accessories_hat and DisplayGraphic for
        // DisplayGraphic_sign.
        row.PropsId = 40;
        row.PropsName = "Sun Hat";
        row.PropsBundleName1 = "Accessories_hat";
        row.PropsBundleName2 = "DisplayGraphic_sign";
    });
    StartPlayer();
    // Content 1 is the prop: kind 12 with the value 40, the PropsId added above. Content 2 is a
    // currency and content 3 the floor tile.
    Publish(Device(), 7, {{1, -1, 1}},
            {{1, 1, 1, 1, "", 12, 40, 1}, {2, 1, 2, 1, "", 2, 0, 50}, {3, 1, 3, 1, "", 8, 5, 1}});
    const auto service = Started(true, 7);
    ASSERT_THAT(Ids(service->CurrentEndlessTreasure), ElementsAre(1));
    const auto treasure = service->CurrentEndlessTreasure.front();
    // The load location is global, so the test keeps the value it found and puts it back at the
    // end for the tests that follow.
    const auto location = Vessa::Net::HttpRequest::CurrentLoadLocation.load();

    const auto files = [&] {
        std::vector<std::string> lines;
        // Each line starts with the file's msg, which carries the id of the content it belongs to,
        // so the checks can tell whose file it is. The list is built anew on every call and
        // therefore follows the load location set just before.
        for (const auto& file : treasure->AssetDownloads())
            lines.push_back(fmt::format("{} {}{}", file.msg, file.URL, file.Name));
        return lines;
    };
    const auto& server = Vessa::Net::ServerSettings::Current();
    // The path is a function that may not be set; the folder is then empty here.
    const auto& downloadPath = RowServices::Get().FurnitureDownloadPath;
    const std::string folder = downloadPath ? downloadPath() : "";
    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa::Net::LoadLocation::Vessa;
    const std::string live = fmt::format("http://{}/qoxa/AssetBundles/{}/", server.BundleUpdateHost, folder);
    auto lines = files();
    // An assertion, because the lines below index the first three entries.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1 Images/2x/Props/icon/40.png");
    EXPECT_EQ(lines[1], "1 " + live + "Accessories_hat.ggl.assetbundle");
    EXPECT_EQ(lines[2], "1 " + live + "DisplayGraphic_sign.ggl.assetbundle");
    // Whatever follows the prop's three files must belong to content 3 and must not come from a
    // web address. Since no line may start with "2 ", this also shows that the currency fetches
    // nothing.
    for (std::size_t i = 3; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].starts_with("3 ") && lines[i].find("http") == std::string::npos) << lines[i];

    Vessa::Net::HttpRequest::CurrentLoadLocation = Vessa::Net::LoadLocation::VessaAPIDev;
    const std::string dev = fmt::format("http://{}/Projects/Korrin/Korrin/{}/", server.TestHost, folder);
    lines = files();
    EXPECT_EQ(lines[1], "1 " + dev + "Props/Accessories_hat.ggl.assetbundle");
    EXPECT_EQ(lines[2], "1 " + dev + "DisplayGraphic/DisplayGraphic_sign.ggl.assetbundle");
    Vessa::Net::HttpRequest::CurrentLoadLocation = location;
}

TEST_F(EndlessTreasureTest, AStepOpensWhenTheOneBelowIsClaimedAndAPaidOneOnceBought)
{
    StartPlayer();
    Publish(Device(), 7, {{1, -1, 1}}, Chain);
    const auto service = Started(true, 7);
    const auto treasure = service->CurrentEndlessTreasure.at(0);
    // Looks a content up by its id rather than by position, and throws on an unknown id, so that a
    // mistyped case fails instead of checking another content.
    const auto content = [&](int id) {
        for (const auto& each : treasure->EndlessTreasureContentList())
            if (each->EndlessTreasureContentId == id)
                return each;
        throw KeyError("no content {}", id);
    };
    // A progress pair, the content looked at, and the four answers expected of it. A content is
    // unlocked or claimed when its id is not above the matching watermark. With 3/1, content 2 is
    // unlocked (2 <= 3) but not claimed (2 > 1), and with step 1 claimed it can be claimed. With
    // 3/3, content 4 is not unlocked (4 > 3) yet can be claimed, because it is free and the whole
    // of step 2 is claimed.
    struct Case {
        int Unlocked, Claimed, Content;
        bool IsUnlocked, IsClaimed, PreviousClaimed, CanClaim;
    };
    // Contents 2 and 3 are the paid step 2; there is no step 4, so step 5 never opens.
    for (const Case& c : std::vector<Case>{{0, 0, 1, false, false, true, true},
                                           {0, 0, 2, false, false, false, false},
                                           {0, 1, 2, false, false, true, false},
                                           {3, 1, 2, true, false, true, true},
                                           {3, 1, 4, false, false, false, false},
                                           {3, 3, 4, false, false, true, true},
                                           {0, 4, 2, false, true, true, false},
                                           {9, 9, 5, true, true, false, false},
                                           {9, 4, 5, true, false, false, false}}) {
        // The contents answer from their treasure's status, so changing the pair in place is
        // enough; nothing is reloaded between the cases.
        treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId = c.Unlocked;
        treasure->CurrentEndlessTreasureStatus->LastClaimededContentId = c.Claimed;
        const auto step = content(c.Content);
        SCOPED_TRACE(fmt::format("content {} at {}/{}", c.Content, c.Unlocked, c.Claimed));
        EXPECT_EQ(step->IsUnlocked(), c.IsUnlocked);
        EXPECT_EQ(step->IsClaimed(), c.IsClaimed);
        EXPECT_EQ(step->IsLastContentClaimed(), c.PreviousClaimed);
        EXPECT_EQ(step->CanClaim(), c.CanClaim);
    }
    EXPECT_EQ(content(2)->Thumbnail(), "coin");
    EXPECT_FALSE(content(2)->IsItemType());
}

TEST_F(EndlessTreasureTest, IconsFollowTheSizeOfTheRewardAndItemKindsTheirPictures)
{
    StartPlayer();
    const auto icon = [](int kind, int value) {
        // The content belongs to no treasure: its kind and value are all the picture needs.
        const auto content = New<EndlessTreasureContent>();
        content->RewardTypeId = kind;
        content->Value = value;
        return EndlessTreasureElementView::GetImagePath(content);
    };
    // The limits belong to the smaller picture: 1000 coins still give et_coin1 and 1001 give
    // et_coin2. The rows stand on both sides of each limit, so a < written for a <= would fail one
    // of them. Kinds 13 and 0 have no icon of this sort and give an empty path.
    const std::vector<std::tuple<int, int, std::string>> cases{{1, 1000, "et_coin1"},
                                                               {1, 1001, "et_coin2"},
                                                               {1, 10000, "et_coin2"},
                                                               {1, 10001, "et_coin3"},
                                                               {2, 100, "et_gem1"},
                                                               {2, 101, "et_gem2"},
                                                               {2, 500, "et_gem2"},
                                                               {2, 501, "et_gem3"},
                                                               {2, 1200, "et_gem3"},
                                                               {2, 1201, "et_gem4"},
                                                               {2, 2500, "et_gem4"},
                                                               {2, 2501, "et_gem5"},
                                                               {2, 6500, "et_gem5"},
                                                               {2, 6501, "et_gem6"},
                                                               {4, 3, "et_ticket1"},
                                                               {4, 4, "et_ticket2"},
                                                               {4, 20, "et_ticket2"},
                                                               {4, 21, "et_ticket3"},
                                                               {13, 1, ""},
                                                               {0, 1, ""}};
    for (const auto& [kind, value, expected] : cases)
        EXPECT_EQ(icon(kind, value), expected) << kind << " " << value;
}

TEST_F(EndlessTreasureTest, AClaimGrantsTheStepAndTheLatestProgressIsWhatIsStored)
{
    StartPlayer();
    Publish(Device(), 7, {{1, -1, 1}}, Chain);
    const auto service = Started(true, 7);
    const auto treasure = service->CurrentEndlessTreasure.at(0);
    // The list is in the order of the rows here, so index 0 is content 1, index 1 is content 2
    // (500 coins) and index 2 is content 3 (3 tickets).
    const auto& contents = treasure->EndlessTreasureContentList();
    const int gems = Player()->UserGem, coins = Player()->UserCoin, tickets = Player()->UserTicket;

    // EarnReward does not ask whether the step can be claimed: step 2 is neither bought nor is
    // step 1 claimed, and its rewards come all the same. Checking CanClaim is up to the caller.
    // The watermark goes to 3, the highest id granted.
    service->EarnReward(treasure, {contents[1], contents[2]}, true);
    EXPECT_EQ(Player()->UserCoin, coins + 500);
    EXPECT_EQ(Player()->UserTicket, tickets + 3);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 3);
    // Claimed again below the watermark, the rewards come again and the watermark stays.
    service->EarnReward(treasure, {contents[0]}, true);
    EXPECT_EQ(Player()->UserGem, gems + 10);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 3);

    // Saves follow each other quickly; the store ends with the last, whatever the workers' order.
    for (int step = 1; step <= 40; ++step) {
        treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId = step;
        treasure->Save();
    }
    EXPECT_EQ(Stored(1, {40, 3}), std::pair(40, 3));
}

// A treasure that comes back fills the days that no treasure of its own dates holds, each run with a chain of its
// own: the first run's progress stays where it was saved, and a later run starts from the first step.
TEST_F(EndlessTreasureTest, ATreasureThatComesBackFillsTheDaysBetweenOthersWithAFreshChainEachRun)
{
    StartPlayer();
    // Progress of the first run, planted before the start and kept as text so that it can be
    // compared character by character at the end.
    const std::string first = R"({"LastUnlockedContentId":0,"LastClaimededContentId":22})";
    Data->SetSavedSetting("EndlessTreasure_2", "EndlessTreasure_2", first);
    // Treasure 2 ran from 130 to 10 days ago and comes back every 121 days: its second run holds today.
    Publish(Device(), 7, {{1, 5, 9}, {2, -130, -10}}, Chain, "2", {{2, 121}});
    const auto service = Started(true, 7);
    ASSERT_THAT(Ids(service->CurrentEndlessTreasure), ElementsAre(2));
    const auto treasure = service->CurrentEndlessTreasure[0];
    // Runs are counted from 0, so 1 is the second; the same number is the suffix of the key its
    // progress is stored under.
    EXPECT_EQ(treasure->Occurrence, 1);
    // The dates of the treasure are moved to the current run: -130 + 121 puts its start 9 days
    // ago, and -10 + 121 its end 111 days ahead. Treasure 1, due in 5 days, does not shorten that.
    // The tolerance of 0.01 day, about 14 minutes, covers the time that passes between writing the
    // files and checking.
    EXPECT_NEAR((Now() - treasure->StartTime).TotalDays(), 9, 0.01);
    EXPECT_NEAR(treasure->TimeLeft().TotalDays(), 111, 0.01);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 0) << "a fresh chain";
    // The first content of treasure 2 is 21, which becomes the claimed watermark of the new run.
    service->EarnReward(treasure, {treasure->EndlessTreasureContentList()[0]}, true);
    EXPECT_EQ(Stored(2, {0, 21}, "_1"), std::pair(0, 21));
    EXPECT_EQ(Data->GetSavedSetting("EndlessTreasure_2", "EndlessTreasure_2"), first);

    // While a treasure of its own dates is on, the one that comes back waits.
    Publish(Device(), 8, {{1, -1, 1}, {2, -130, -10}}, Chain, "2", {{2, 121}});
    // Treasure 1 now holds today with its own dates, so 2 is left out although its second run
    // would cover today as well.
    EXPECT_THAT(Ids(Started(true, 8)->CurrentEndlessTreasure), ElementsAre(1));
}

/// A claim whose rewards cannot be saved is not kept either: the rewards and the watermark stay as they were, in the
/// save and in memory, and the step can be claimed once the save works again.
TEST_F(EndlessTreasureTest, AClaimWhoseRewardsCannotBeSavedIsNotKept)
{
    StartPlayer();
    Publish(Device(), 7, {{1, -1, 1}}, Chain);
    const auto service = Started(true, 7);
    const auto treasure = service->CurrentEndlessTreasure.at(0);
    const auto& contents = treasure->EndlessTreasureContentList();
    const int coins = Player()->UserCoin;

    // The trigger aborts every update of the player's row, which is where the rewards go, so the
    // claim fails at the database and not at some earlier check.
    Data->Connection()->Execute(
        "create trigger full before update on user_data begin select raise(abort, 'no room'); end");
    // The failure does not come out of the call as an exception; the unchanged coins and watermark
    // are the signs of it.
    service->EarnReward(treasure, {contents[1]}, true);
    EXPECT_EQ(Player()->UserCoin, coins);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 0);
    EXPECT_EQ(Stored(1, {0, 0}), std::pair(0, 0));

    Data->Connection()->Execute("drop trigger full");
    // The same claim again. Had the refused one left its watermark or its coins in memory, the
    // sums below would not match.
    service->EarnReward(treasure, {contents[1]}, true);
    EXPECT_EQ(Player()->UserCoin, coins + 500);
    EXPECT_EQ(Stored(1, {0, 2}), std::pair(0, 2));
}

/// Without a save the progress goes to the preferences from a worker. A write that fails is logged, and the writer
/// is ready for the next save, which stores the latest progress.
class EndlessTreasureWriterTest : public FoundationTest {};

TEST_F(EndlessTreasureWriterTest, AFailedWriteOfTheProgressLeavesTheWriterReadyForTheNext)
{
    // With no user data service the progress has nowhere to go but the preferences, and that is
    // the path under test.
    ASSERT_EQ(UserDataService::Instance(), nullptr);
    const auto service = New<EndlessTreasureService>();
    const auto treasure = New<EndlessTreasure>();
    treasure->EndlessTreasureId = 9;
    treasure->CurrentEndlessTreasureStatus = New<UserEndlessTreasureStatus>();
    // A second connection to the same preferences file, through which the test can make the
    // database refuse writes from outside the writer.
    SQLite::SQLiteConnection prefs(
        Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath(Vessa::IO::PreferencesDB::FileName));
    prefs.Execute("create trigger full before insert on prefs_key_value begin select raise(abort, 'no room'); end");

    treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId = 1;
    service->Save(treasure);
    // The write happens on a worker, so its failure is awaited instead of being checked straight
    // after Save.
    ASSERT_TRUE(AwaitInRealTime([] { return Faults::Any(); }));
    EXPECT_THAT(Faults::Take(), ElementsAre(testing::HasSubstr("no room")));

    prefs.Execute("drop trigger full");
    // A value other than the refused 1, so that finding 2 proves that this save was written.
    treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId = 2;
    service->Save(treasure);
    EXPECT_TRUE(AwaitInRealTime([&] {
        // Nothing is found until the worker has written, so the text is tested before it is read
        // as JSON.
        const auto text = Prefs()->FindString("EndlessTreasure_9");
        return text && TypedJson::Deserialize<Ptr<UserEndlessTreasureStatus>>(*text)->LastUnlockedContentId == 2;
    }));
}

TEST_F(EndlessTreasureTest, APollRewardOfATreasureNotRunningKeepsItsStoredProgress)
{
    StartPlayer();
    Publish(Device(), 7, {{1, -1, 1}, {2, -9, -2}}, Chain);
    // Treasure 2 ended two days ago, so the service does not list it as current. Its progress is
    // put in the preferences, and a reward must build on it instead of starting from 0/0.
    Prefs()->SetString("EndlessTreasure_2", R"({"LastUnlockedContentId":23,"LastClaimededContentId":22})");
    const auto service = Started(true, 7);
    const int coins = Player()->UserCoin, gems = Player()->UserGem;

    // This overload gets nothing but a content id and has to find the treasure from it. Content 21
    // lies below the claimed 22, so the coins are added and the watermark does not go back.
    service->EarnReward(21);
    EXPECT_EQ(Player()->UserCoin, coins + 300);
    EXPECT_EQ(Stored(2, {23, 22}), std::pair(23, 22)) << "nothing bought or claimed is lost";
    // 23 is above 22, so this time the claimed id moves up, while the unlocked 23 stays.
    service->EarnReward(23);
    EXPECT_EQ(Player()->UserGem, gems + 7);
    EXPECT_EQ(Stored(2, {23, 23}), std::pair(23, 23));
    // An id that no row has: nothing is granted and nothing is thrown.
    service->EarnReward(999);
    EXPECT_EQ(Player()->UserGem, gems + 7);
}

TEST_F(EndlessTreasureTest, ADamagedFileIsDeletedSoThatTheNextStartFetchesItAgain)
{
    StartPlayer();
    Publish(Device(), 7, {{1, -1, 1}}, Chain);
    const std::string contents = EndlessTreasureTool::LocalPath("EndlessTreasure/7/EndlessTreasureContent.json");
    const std::string whole = File::ReadAllText(contents);
    // Half of the text leaves the JSON array open, so the file exists but cannot be parsed.
    File::WriteAllText(contents, whole.substr(0, whole.size() / 2));

    const auto service = New<EndlessTreasureService>();
    service->Start(true, 7);
    // A fixed number of frames, since the service is never going to be ready and Started would
    // wait in vain.
    RunFrames(10);
    EXPECT_FALSE(service->IsReady());
    EXPECT_THAT(service->EndlessTreasureTobeNotified.Get(), IsEmpty());
    EXPECT_FALSE(File::Exists(contents));
}

namespace {

/// The files come from the back end's cloud store.
/// The store over the back end's test store, beside the treasure.
class EndlessTreasurePurchaseTest : public EndlessTreasureTest {
protected:
    void SetUp() override
    {
        EndlessTreasureTest::SetUp();
        // One temporary folder serves as both of the server's folders; its backend.db is what
        // Unfinished reads.
        _backend.emplace(0, _server.Path(), _server.Path());
        SetBackend(_backend->Url());
        StartPlayer();
    }

    // Lets everything in flight come to an end: first the work done in real time, then ten frames
    // in which its results can reach the game.
    void Settle()
    {
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunFrames(10);
    }

    /// The store charges and the game is killed before it hears; then it is launched again and its store started.
    void ChargeAndRelaunch(const std::string& sku)
    {
        httplib::Client client(_backend->Url());
        // The purchase goes straight to the store's server under this device's id, past the game,
        // which is how a charge comes about that the game never heard of.
        const auto bought = client.Post(
            "/store/buy", fmt::format(R"({{"device":"{}","id":"{}"}})", ::Device::Id(), sku), "application/json");
        // The result is empty when no connection was made, so it is tested before its status is
        // read.
        ASSERT_TRUE(bought && bought->status == 200);
        Relaunch();
    }

    /// Quits and launches again, and starts the store.
    void Relaunch()
    {
        // Work still under way is finished first, so that it does not run on into the new launch.
        Settle();
        // The base has to be named, since this method hides its namesake and would otherwise call
        // itself.
        FoundationTest::Relaunch();
        Reopen();
        StartPlayer();
        SetBackend(_backend->Url());
        // Store now refers to a component made after the relaunch, started with the reopened Data.
        // The event service is not started here: tests do that themselves, and can look at the
        // purchases kept until then.
        Store = SceneObject::Create("IapService")->AddComponent<Korrin::Services::QoxaIapService>();
        Store->Init(Data);
        Settle();
    }

    // The products charged but not yet reported as finished, oldest first, as the server's own
    // database has them.
    std::vector<Json> Unfinished()
    {
        return LocalBackend::Store(_server / "backend.db")
            .Run("SELECT product FROM store_purchase WHERE NOT finished ORDER BY rowid");
    }

    Handle<Korrin::Services::QoxaIapService> Store;
    TemporaryFolder _server;
    // Declared after the folder it works in: members are destroyed in reverse order, so the server
    // is gone before its folder is removed.
    std::optional<LocalBackend::Server> _backend;
};

// Runs the service against a server whose files lie in a folder apart from the server's own data,
// with the network manager and game controller in the scene. The back end's address is set before
// the base fixture and the player start.
class EndlessTreasureDownloadTest : public EndlessTreasureTest {
protected:
    void SetUp() override
    {
        _backend.emplace(0, _server.Path(), _content.Path());
        SetBackend(_backend->Url());
        EndlessTreasureTest::SetUp();
        StartPlayer();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        _game = SceneObject::Create("GameController")->AddComponent<GameController>();
        _game->UserDataService = Data;
        _game->FirebaseStorageService = New<FirebaseStorageService>();
        RunFrames(1);
        _game->EnableGameTick(false);
    }

    // Given to Publish as the root, this puts a version's files where the server hands them out;
    // with Device() the same helper writes the device's copy.
    std::string Served() const { return _content / "server/files"; }

    TemporaryFolder _server, _content;
    std::optional<LocalBackend::Server> _backend;
    Handle<GameController> _game;
};

}

// Step 2 (contents 2 and 3: 500 coins and 3 tickets) charged in a run killed before the step was given: the next
// launch gives it once the treasure has read its files, as the treasure then stands.
// A step bought while the save refuses its progress waits with its receipt and is not shown as bought; the next launch
// marks it bought once. One bought with room is marked bought in the delivery's commit, once: a second grant of a
// bought step would give its rewards.
TEST_F(EndlessTreasurePurchaseTest, AStepBoughtWhoseSaveFailsWaitsWithItsReceiptAndIsGrantedOnce)
{
    // Chain is const, so the sixth step, the second paid one, goes into a copy.
    auto chain = Chain;
    chain.push_back({6, 1, 6, 1, "et_six_1.99", 1, 50, 50});
    Publish(Device(), 7, {{1, -1, 1}}, chain);
    const auto status = New<UserEndlessTreasureStatus>();
    // Step 1 counts as claimed, so the paid step 2 is the next in the chain when it is bought.
    status->LastClaimededContentId = 1;
    Data->SetSavedSetting("EndlessTreasure_1", "EndlessTreasure_1", TypedJson::Serialize(status));
    Store = SceneObject::Create("IapService")->AddComponent<Korrin::Services::QoxaIapService>();
    Store->Init(Data);
    ::Store::SetConfirmation({});
    Settle();
    auto service = Started(true, 7);
    const int coins = Player()->UserCoin;
    // Both callbacks append to the text, so a purchase reported twice would read "bought;bought;"
    // and fail the comparison.
    std::string heard;
    const auto buy = [&](const std::string& sku) {
        heard.clear();
        Store->Purchase(
            sku, sku, [&](const StoreProduct&) { heard += "bought;"; },
            [&](const std::optional<StoreProduct>&, PurchaseFailure reason) {
                heard += fmt::format("failed {};", reason);
            });
        Settle();
    };
    buy("et_two_0.99");
    EXPECT_EQ(heard, "bought;");
    // Buying moves the unlocked id to 3, the highest content of step 2. The claimed id stays at 1,
    // because the player still has to claim.
    EXPECT_EQ(Stored(1, {3, 1}), (std::pair{3, 1}));
    EXPECT_EQ(Store->DeliveredReceipts().Count(), 1);
    EXPECT_EQ(Player()->UserCoin, coins) << "marked bought once, its rewards not given";

    {
        // The refusal covers this block and no more, so that the saves of the next launch go
        // through.
        const RefusedCommits full(Data, {"user_config"});
        buy("et_six_1.99");
        EXPECT_GE(full.Refused(), 1);
    }
    EXPECT_EQ(heard, "failed NotSaved;");
    // The progress in memory must not be ahead of the save: it is still 3 and not the 6 of the
    // refused step.
    EXPECT_EQ(service->CurrentEndlessTreasure.front()->CurrentEndlessTreasureStatus->LastUnlockedContentId, 3);
    EXPECT_EQ(Stored(1, {3, 1}), (std::pair{3, 1}));
    EXPECT_EQ(Store->DeliveredReceipts().Count(), 1);

    // The old service is let go first, so that the purchase left waiting is handled by the one
    // started after the relaunch.
    service.reset();
    Relaunch();
    service = Started(true, 7);
    Settle();
    // The waiting step is now marked, 3 becoming 6, and its receipt is the second one delivered.
    // The coins are as before, since marking a step as bought gives no rewards.
    EXPECT_EQ(Stored(1, {6, 1}), (std::pair{6, 1}));
    EXPECT_EQ(Store->DeliveredReceipts().Count(), 2);
    EXPECT_THAT(Unfinished(), IsEmpty());
    EXPECT_EQ(Player()->UserCoin, coins);
}

TEST_F(EndlessTreasurePurchaseTest, AStepChargedInAKilledRunIsGivenAtTheNextLaunchAsTheTreasureThenStands)
{
    // Before and After are unlocked and claimed ids; Coins and Tickets are what the delivery
    // itself adds.
    struct Case {
        const char* Name;
        int From, To;
        std::pair<int, int> Before, After;
        int Coins, Tickets;
    };
    // The same charge with three outcomes. In a running treasure the step is marked, 0/1 becoming
    // 3/1, and the player claims it later. In an ended one nobody could claim any more, so 500
    // coins and 3 tickets are given at once and both ids go to 3. Where the step was bought and
    // claimed before, the new charge pays the rewards again and the pair stays 3/3.
    for (const Case& c : std::vector<Case>{{"running: bought, to be claimed", -1, 1, {0, 1}, {3, 1}, 0, 0},
                                           {"ended: its rewards are given", -3, -1, {0, 1}, {3, 3}, 500, 3},
                                           {"bought already: its rewards again", -1, 1, {3, 3}, {3, 3}, 500, 3}}) {
        SCOPED_TRACE(c.Name);
        Publish(Device(), 7, {{1, c.From, c.To}}, Chain);
        const auto status = New<UserEndlessTreasureStatus>();
        status->LastUnlockedContentId = c.Before.first;
        status->LastClaimededContentId = c.Before.second;
        // Written before the charge, so the relaunch finds this progress in the save.
        Data->SetSavedSetting("EndlessTreasure_1", "EndlessTreasure_1", TypedJson::Serialize(status));
        ChargeAndRelaunch("et_two_0.99");
        // The store cannot give the step without the treasure, so it keeps the purchase until the
        // event service has started.
        EXPECT_THAT(Store->KeptPurchases(), ElementsAre("et_two_0.99"));
        // Read after the relaunch, so that the sums below measure the delivery alone.
        const int coins = Player()->UserCoin, tickets = Player()->UserTicket;

        const auto service = Started(true, 7);
        Settle();
        EXPECT_THAT(Store->KeptPurchases(), IsEmpty());
        EXPECT_THAT(Unfinished(), IsEmpty());
        EXPECT_EQ(Stored(1, c.After), c.After);
        EXPECT_EQ(Player()->UserCoin, coins + c.Coins);
        EXPECT_EQ(Player()->UserTicket, tickets + c.Tickets);
    }
}

TEST_F(EndlessTreasureDownloadTest, AVersionIsFetchedOnceAndAFailedFetchLeavesNothing)
{
    // Nothing is put on the device for version 3, so the treasure can only appear by way of the
    // server.
    Publish(Served(), 3, {{1, -1, 1}}, Chain);
    const auto first = Started(true, 3);
    EXPECT_THAT(Ids(first->CurrentEndlessTreasure), ElementsAre(1));
    const std::string local = EndlessTreasureTool::LocalPath("EndlessTreasure/3/EndlessTreasure.json");
    ASSERT_TRUE(File::Exists(local));

    // The same version again is read from the device, though the server's copy changed.
    Publish(Served(), 3, {{1, -1, 1}, {4, -1, 1}}, Chain);
    // The list has just treasure 1: had the files been fetched again, 4 would be there too.
    EXPECT_THAT(Ids(Started(true, 3)->AllEndlessTreasureList), ElementsAre(1));
    // A new version is fetched into its own folder.
    Publish(Served(), 4, {{1, -1, 1}, {4, -1, 1}}, Chain);
    EXPECT_THAT(Ids(Started(true, 4)->AllEndlessTreasureList), ElementsAre(1, 4));

    // A version that the server lacks leaves no file behind, and the treasure stays off; each file is logged.
    std::vector<std::string> lines;
    // Subscribed before the start, so that no line about the failed files is missed.
    const auto listening = Log::Written().Subscribe([&](const LogEntry& entry) { lines.push_back(entry.Text); });
    const auto missing = New<EndlessTreasureService>();
    missing->Start(true, 5);
    EXPECT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
    RunFrames(5);
    EXPECT_FALSE(missing->IsReady());
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("EndlessTreasure/5/EndlessTreasure.json did not arrive")));
    // The folder itself may remain, as long as it is empty; a file in it would pass for a finished
    // download at the next start.
    EXPECT_FALSE(Directory::Exists(EndlessTreasureTool::LocalPath("EndlessTreasure/5")) &&
                 !Directory::Files(EndlessTreasureTool::LocalPath("EndlessTreasure/5")).empty());
}

namespace {

/// The panel from its shipped template, over a treasure of ten free steps.
class EndlessTreasurePanelTest : public ScreenTest, public EndlessTreasureTest {
protected:
    void SetUp() override
    {
        EndlessTreasureTest::SetUp();
        StartPlayer();
        ShowBackdrop();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        _game = SceneObject::Create("GameController")->AddComponent<GameController>();
        _game->UserDataService = Data;
        RunFrames(1);
        // Ten free steps of 5 gems with the id equal to the level, so in the panel tests the
        // claimed id is also the number of the step. The panel shows six at a time, which leaves
        // steps to move up.
        std::vector<Row> steps;
        for (int level = 1; level <= 10; ++level)
            steps.push_back({level, 1, level, 1, "", 2, 5, 5});
        Publish(Device(), 7, {{1, -1, 1}}, steps, "1");
        Service = Started(true, 7);
        _game->EndlessTreasureService = Service;
    }
    // With two fixture bases the teardown has to be spelled out; the treasure fixture's is the one
    // that runs.
    void TearDown() override { EndlessTreasureTest::TearDown(); }

    /// Each step's place on the path, as column and row of the grid.
    std::map<int, std::pair<int, int>> Places() const
    {
        const auto view = newframework::UIViewController::Instance()->GetView<EndlessTreasureView>();
        std::map<int, std::pair<int, int>> places;
        for (const auto& cell : view->Elements()) {
            const Vector3 at = cell->GetTransform()->LocalPosition();
            // The position is divided by the size of a grid cell and rounded. Y falls as the rows
            // go down, so it is negated: a cell at two widths and minus one height is {2, 1}. A
            // cell on the move counts for the nearest place.
            places[cell->Level()] = {static_cast<int>(std::lround(at.X / view->ElementGrid->CellWidth)),
                                     static_cast<int>(std::lround(-at.Y / view->ElementGrid->CellHeight))};
        }
        return places;
    }

    Ptr<EndlessTreasureService> Service;
    Handle<GameController> _game;
};

using StepPlaces = std::map<int, std::pair<int, int>>;

}

TEST_F(EndlessTreasurePanelTest, TheChainTurnsUnderTheThirdStepAndMovesOnePlaceAfterAClaim)
{
    const auto treasure = Service->CurrentEndlessTreasure.at(0);
    newframework::UIViewController::Instance()->LoadView<EndlessTreasureView, EndlessTreasureViewModel>(
        [treasure](const auto&, const auto& model) { model->Init(treasure); });
    RunFrames(10);
    // Steps 1 to 3 run to the right in the upper row, 4 stands under 3, and 5 and 6 run back to
    // the left.
    EXPECT_EQ(Places(), (StepPlaces{{1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {2, 1}}, {5, {1, 1}}, {6, {0, 1}}}));
    // The button tells the states apart: "Claim" on the step that is open, "Free" on a free one
    // still waiting.
    EXPECT_EQ(TextOf("1/ClaimBtn/ClaimBtnText"), "Claim");
    EXPECT_EQ(TextOf("2/ClaimBtn/ClaimBtnText"), "Free");
    Shot("endless-treasure-chain");
    Tap("3/ClaimBtn");
    RunFrames(2);
    EXPECT_TRUE(IsVisible("\"Claim previous offer to unlock\"")) << "a step waits for the one before it";
    // The message goes away by itself, so a later check for it cannot be met by this one.
    RunSeconds(2.5);
    EXPECT_FALSE(IsVisible("\"Claim previous offer to unlock\""));

    const int gems = Player()->UserGem;
    Tap("1/ClaimBtn");
    RunFrames(2);
    // The gems and the watermark are there two frames after the tap; the cells move later, hence
    // the four seconds before their places are compared.
    EXPECT_EQ(Player()->UserGem, gems + 5);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 1);
    RunSeconds(4);
    // Every step has moved one place along the path, 4 going up round the corner, and 7 has come
    // in at the end.
    EXPECT_EQ(Places(), (StepPlaces{{2, {0, 0}}, {3, {1, 0}}, {4, {2, 0}}, {5, {2, 1}}, {6, {1, 1}}, {7, {0, 1}}}));
    EXPECT_EQ(TextOf("2/ClaimBtn/ClaimBtnText"), "Claim");
    EXPECT_EQ(Stored(1, {0, 1}), std::pair(0, 1));
}

// A step that waits for the one before it keeps what it offers in sight: its lock stands clear of its rewards.
TEST_F(EndlessTreasurePanelTest, ALockedStepShowsItsRewardsBesideItsLock)
{
    const auto treasure = Service->CurrentEndlessTreasure.at(0);
    newframework::UIViewController::Instance()->LoadView<EndlessTreasureView, EndlessTreasureViewModel>(
        [treasure](const auto&, const auto& model) { model->Init(treasure); });
    RunFrames(10);
    // Gives the upright rectangle around a part's four corners, starting from a rectangle of no
    // size at the first corner and widening it by each of them.
    const auto onScreen = [](const Transform& part) {
        const auto corners = Ui::RectTransform::Of(*part.GetObject())->WorldCorners();
        Rect area{corners[0].X, corners[0].Y, 0, 0};
        for (const Vector3& corner : corners)
            area = area.Union(Rect{corner.X, corner.Y, 0, 0});
        return area;
    };
    // Counted so that the test cannot pass without comparing anything, as it would if no lock were
    // showing.
    int locked = 0;
    const auto view = newframework::UIViewController::Instance()->GetView<EndlessTreasureView>();
    for (const auto& cell : view->Elements()) {
        const auto lock = cell->GetTransform()->FindDescendant("LockIcon");
        ASSERT_TRUE(lock);
        if (!lock->GetObject()->IsActiveInHierarchy())
            continue;
        ++locked;
        SCOPED_TRACE(cell->Level());
        // What is measured is the lock's first child, the badge itself, and not the whole LockIcon
        // object.
        const Rect badge = onScreen(*lock->Child(0));
        const auto items = cell->GetTransform()->FindDescendant("ItemsListContainer");
        for (int index = 0; index < items->ChildCount(); ++index) {
            const auto slot = items->Child(index);
            // Hidden slots have a rectangle too but cover nothing on screen, so they are left out.
            if (slot->GetObject()->IsActiveInHierarchy())
                EXPECT_TRUE(badge.Intersection(onScreen(*slot)).IsEmpty()) << "slot " << slot->Name();
        }
    }
    EXPECT_EQ(locked, 5) << "all but the first";
}

// The cells show their new states once the chain stands: until then the step after a claimed one keeps its lock, and
// a tap on it says that it waits for the one before.
TEST_F(EndlessTreasurePanelTest, TheNextStepOpensOnceTheChainStandsAndATapOnItBeforeSaysItWaits)
{
    const auto treasure = Service->CurrentEndlessTreasure.at(0);
    newframework::UIViewController::Instance()->LoadView<EndlessTreasureView, EndlessTreasureViewModel>(
        [treasure](const auto&, const auto& model) { model->Init(treasure); });
    RunFrames(10);
    const auto view = newframework::UIViewController::Instance()->GetView<EndlessTreasureView>();
    // Elements are in the order of the chain, so index 1 is step 2.
    EXPECT_EQ(view->Elements().at(1)->DebugText->Text(), "2") << "a step shows its level";
    EXPECT_TRUE(IsVisible("2/LockIcon"));
    Tap("1/ClaimBtn");
    // Well inside the 1.5 seconds before the chain moves: step 1 is claimed in the data, but the
    // cells still show the state from before.
    RunSeconds(0.5);
    EXPECT_TRUE(IsVisible("2/LockIcon")) << "still locked while the claimed step waits to leave";
    EXPECT_EQ(TextOf("2/ClaimBtn/ClaimBtnText"), "Free");
    Tap("2/ClaimBtn");
    RunFrames(2);
    EXPECT_TRUE(IsVisible("\"Claim previous offer to unlock\""));
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 1);
    // The chain moves on 1.5 s after the claim, its cells one after another, and stands again two seconds later.
    RunSeconds(1);
    // About 1.5 seconds have passed since the claim, 0.5 and 1 plus a few frames, so the cells
    // must still round to their first places.
    EXPECT_EQ(Places(), (StepPlaces{{1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {2, 1}}, {5, {1, 1}}, {6, {0, 1}}}))
        << "not yet under way";
    // That makes about 3.7 seconds since the claim, just past the 3.5 (1.5 + 2) at which the chain
    // stands again.
    RunSeconds(2.2);
    EXPECT_EQ(Places(), (StepPlaces{{2, {0, 0}}, {3, {1, 0}}, {4, {2, 0}}, {5, {2, 1}}, {6, {1, 1}}, {7, {0, 1}}}));
    EXPECT_FALSE(IsVisible("2/LockIcon")) << "open once the chain stands";
    EXPECT_EQ(TextOf("2/ClaimBtn/ClaimBtnText"), "Claim");
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 1) << "the refused tap claimed nothing";
    Tap("2/ClaimBtn");
    RunFrames(2);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 2);
    RunSeconds(4);
    EXPECT_EQ(Places(), (StepPlaces{{3, {0, 0}}, {4, {1, 0}}, {5, {2, 0}}, {6, {2, 1}}, {7, {1, 1}}, {8, {0, 1}}}));
    EXPECT_EQ(TextOf("3/ClaimBtn/ClaimBtnText"), "Claim");
}

TEST_F(EndlessTreasurePanelTest, AClaimedPaidStepIsNotBoughtAgainWhileItWaitsToLeave)
{
    // A store that has not started fails every purchase at once, with its alert.
    SceneObject::Create("Store")->AddComponent<Korrin::Services::QoxaIapService>();
    // A chain of two steps, the first one paid. It is published as version 8 and treasure 2, apart
    // from the files that the fixture's own service has read.
    std::vector<Row> steps{{1, 2, 1, 1, "et_first_0.99", 2, 50, 50}, {2, 2, 2, 1, "", 2, 5, 5}};
    Publish(Device(), 8, {{2, -1, 1}}, steps, "1");
    const auto service = Started(true, 8);
    _game->EndlessTreasureService = service;
    const auto treasure = service->CurrentEndlessTreasure.at(0);
    // Marks step 1 as bought without any store, so a tap on it claims instead of buying.
    treasure->CurrentEndlessTreasureStatus->LastUnlockedContentId = 1;
    newframework::UIViewController::Instance()->LoadView<EndlessTreasureView, EndlessTreasureViewModel>(
        [treasure](const auto&, const auto& model) { model->Init(treasure); });
    RunFrames(10);
    EXPECT_EQ(TextOf("1/ClaimBtn/ClaimBtnText"), "Claim") << "bought, so claimed with a tap";

    const auto view = newframework::UIViewController::Instance()->GetView<EndlessTreasureView>();
    const auto first = view->Elements().at(0);
    Tap("1/ClaimBtn");
    RunFrames(2);
    EXPECT_EQ(treasure->CurrentEndlessTreasureStatus->LastClaimededContentId, 1);
    // The handler is called directly on the cell kept from before, as a second press while the
    // claimed step is still on the path. If it went on to buy, the store that never started would
    // fail at once and show the alert checked below, so no alert means that no purchase began.
    first->OnClaimBtnClicked();
    RunFrames(5);
    EXPECT_FALSE(IsVisible("\"Purchase Failed\"")) << "no purchase starts for a step already claimed";
    RunSeconds(4);
    // Asserted because the next line reads the first cell.
    ASSERT_EQ(view->Elements().size(), 1u) << "the claimed step has left and the chain has no third";
    EXPECT_EQ(view->Elements().at(0)->Level(), 2);
}
