/*
 * Runs the mystery boxes against a test player's data, from table rows to payouts. Rows go in
 * first, then Start opens the player and builds the service over them; tests then act on boxes and
 * read back box rows, player counters and set states. OpenMysteryBox pays, unlocks and takes a
 * pick, while GenerateRewardItem called as a reveal fills in a box's reward and can be repeated on
 * the same box. Outcomes are made predictable by weighting a single kind, by pinning
 * CheatMysteryBoxType or by seeding the shared random source, and otherwise by drawing many times.
 */
#include "features/events/MysteryService.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "runtime/Random.h"
#include "runtime/text/Parse.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Korrin::Services::MysteryService;
using Kind = DB::MysteryBoxTypeEnum;
using State = MysteryService::UserMysterySetState;

// The row helpers are called before Start in every test here, while Box and StateOf need the
// service that Start creates.
class MysteryServiceTest : public PlayerDataTest {
protected:
    void Setting(const std::string& key, const std::string& value)
    {
        Add<DB::GeneralConfig>([&](auto& row) { row.Key = key, row.Value = value; });
    }

    // A kind left out gets no row, so it can turn up only through a first pick, a cheat or a
    // fallback.
    void Kinds(std::initializer_list<std::pair<const char*, int>> weights)
    {
        for (const auto& [name, weight] : weights)
            Add<DB::MysteryBoxRewardType>([&](auto& row) { row.Name = name, row.Weight = weight; });
    }

    // The default reward is item 900 + id, such as 903 for set 3, which keeps rewards clear of the
    // content ids the tests use.
    Ptr<DB::MysterySet> Set(int id, int weight, const std::function<void(DB::MysterySet&)>& fill = {})
    {
        return Add<DB::MysterySet>([&](DB::MysterySet& set) {
            set.MysterySetId = id;
            set.DisplayName = "Set " + std::to_string(id);
            set.UnlockLevel = 1;
            set.Weight = weight;
            set.RewardContentTypeName = "item";
            set.RewardContentId = 900 + id;
            // Runs after the defaults, so a test can replace any of them: set 7 in the lookup test
            // gets reward 40 instead of 907.
            if (fill)
                fill(set);
        });
    }

    // The type name is stored exactly as given, which lets a test put in "Item" beside "item".
    void Content(int setId, const std::string& type, int id)
    {
        Add<DB::MysterySetContent>([&](auto& row) {
            row.MysterySetContentId = ++_contentId;
            row.MysterySetId = setId;
            row.ContentTypeName = type;
            row.ContentId = id;
            row.TicketCost = 2;
        });
    }

    void Item(int id)
    {
        Add<DB::Item>([&](auto& row) { row.ItemId = id; });
    }

    /// A player past the first picks, as from the third box on.
    void Start(bool pastFirstPicks = true)
    {
        Setting("MysteryBoxUnlockLevel", "2");
        Setting("MysteryBoxFirstPickItem", "700");
        Setting("MysteryBoxFirstPickGems", "7");
        Setting("MysteryBoxPickPerPeriodBase", "9");
        Setting("MysteryBoxRefreshPeriod", "8");
        Item(700);
        StartPlayer();
        // The fixed date lies between the end times the tests use, so 2020 is over and 2100 is
        // still to come.
        Vessa::GameTime::SetStartGameServerTime(DateTime(2025, 6, 4));
        if (pastFirstPicks) {
            // Owning item 700 and having the gem flag set are what the first two openings leave
            // behind. With both in place, box 0 goes straight to the weighted draw.
            Data->AddUserUnlockItem(UnlockTypeEnum::Item, 700);
            UserConfigService::Instance()->SetBool(UserConfigKey::FirstGachaGem, true);
        }
        Mystery = New<MysteryService>(Data);
        Mystery->InitializeMysteryBox();
    }

    // Looks the box up again on each call, so after a refresh it gives the box that is in the list
    // by then.
    Ptr<DB::UserMysteryBox> Box(int index) { return Mystery->UserMysteryBoxList().at(index); }

    // The set must already have its user row, as the result is dereferenced at once.
    std::string StateOf(int setId) { return Mystery->GetUserMysterySet(setId)->State.Get(); }

    Ptr<MysteryService> Mystery;

private:
    int _contentId = 0;
};

TEST_F(MysteryServiceTest, TheFirstBoxesGiveTheFirstItemThenTheFirstGemsThenTheWeightedDraw)
{
    // Only xp has a weight, so an item or gems in the first two boxes can come only from the first
    // picks.
    Kinds({{"xp", 1}});
    Start(false);
    ASSERT_EQ(Mystery->UserMysteryBoxList().size(), 9u);
    EXPECT_EQ(Player()->MysteryBoxPick, 9);

    Mystery->OpenMysteryBox(Box(0), false);
    EXPECT_EQ(Box(0)->ContentTypeName, "item");
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Item, 700));

    // Read after box 0 is opened, so the difference of 7 below belongs to box 1 alone.
    const int gems = Player()->UserGem;
    Mystery->OpenMysteryBox(Box(1), false);
    EXPECT_EQ(Box(1)->ContentTypeName, "lowgem");
    EXPECT_EQ(Player()->UserGem, gems + 7);
    EXPECT_TRUE(UserConfigService::Instance()->GetBool(UserConfigKey::FirstGachaGem));

    Mystery->OpenMysteryBox(Box(2), false);
    EXPECT_EQ(Box(2)->ContentTypeName, "xp");
    // Three openings from nine picks: 9 - 3 = 6.
    EXPECT_EQ(Player()->MysteryBoxPick, 6);
    EXPECT_EQ(Box(2)->State.Get(), DB::UserMysteryBox::BoxState::OPEN);

    // An opened box stays as it was.
    Mystery->OpenMysteryBox(Box(2), false);
    EXPECT_EQ(Player()->MysteryBoxPick, 6);
}

/// The box's state, its payout and the pick it takes are one commit: an opening that cannot be saved takes nothing
/// and pays nothing, in the file or in memory, and the next one pays once.
TEST_F(MysteryServiceTest, ABoxWhoseOpeningCannotBeSavedStaysClosedAndPaysOnceLater)
{
    Kinds({{"xp", 1}});
    Start();
    const int xp = Player()->UserXp;
    const auto stored = [&] {
        // Reads the saved row, not the object in memory, and folds two columns into one number: 9
        // picks and 40 xp would give 9040.
        return Data->Connection()->ExecuteScalar<int>("select user_xp + 1000 * mystery_box_pick from user_data");
    };
    const int before = stored();
    // Only the update that marks a box as opened is refused. Other writes still succeed, so a
    // payout or pick saved separately from the box's state would show up in the stored number.
    Data->Connection()->Execute("create trigger full before update on user_mystery_box when new.state = 'opened' "
                                "begin select raise(abort, 'no room'); end");
    Mystery->OpenMysteryBox(Box(0), false);
    EXPECT_EQ(Box(0)->State.Get(), DB::UserMysteryBox::BoxState::CLOSE);
    EXPECT_EQ(Player()->UserXp, xp);
    EXPECT_EQ(Player()->MysteryBoxPick, 9);
    EXPECT_EQ(stored(), before);

    Data->Connection()->Execute("drop trigger full");
    Mystery->OpenMysteryBox(Box(0), false);
    EXPECT_EQ(Box(0)->State.Get(), DB::UserMysteryBox::BoxState::OPEN);
    EXPECT_GT(Player()->UserXp, xp);
    EXPECT_EQ(Player()->MysteryBoxPick, 8);
    // One pick was taken, so the saved row holds the new xp plus 8 * 1000.
    EXPECT_EQ(stored(), Player()->UserXp + 8000);
}

TEST_F(MysteryServiceTest, AKindComesOutOfTheWeightedDrawOnceAPeriod)
{
    Kinds({{"item", 3}, {"lowcash", 1}});
    // There are no sets here, so this product is what an item box can give.
    Add<DB::Product>([](auto& row) { row.ProductId = 1, row.ItemId = 50; });
    Item(50);
    Start();
    // Each kind stands in the pool as many times as its weight: three entries for item and one for
    // lowcash.
    EXPECT_EQ(Mystery->TypeWeightPool(), (std::vector{Kind::Item, Kind::Item, Kind::Item, Kind::LowCash}));

    // Pins the kind, since the pool of four could also give lowcash.
    Mystery->CheatMysteryBoxType = std::vector{Kind::Item};
    Mystery->OpenMysteryBox(Box(0), false);
    // Without this the next boxes would be items too and the shrunken pool would go untested.
    Mystery->CheatMysteryBoxType.reset();
    EXPECT_EQ(Box(0)->ContentTypeName, "item");
    EXPECT_EQ(Mystery->TypeWeightPool(), std::vector{Kind::LowCash});

    Mystery->OpenMysteryBox(Box(1), false);
    EXPECT_TRUE(Mystery->TypeWeightPool().empty());
    Mystery->OpenMysteryBox(Box(2), false);
    EXPECT_EQ(Box(2)->ContentTypeName, "lowcash") << "an empty pool gives coins";

    Mystery->RefreshBoxes(9);
    EXPECT_EQ(Mystery->TypeWeightPool().size(), 4u) << "a refresh starts the period's kinds over";
    EXPECT_EQ(Box(0)->ContentTypeName, "none");
}

TEST_F(MysteryServiceTest, OpeningAContentMovesItsSetOnAndLeavesOtherTypesAlone)
{
    Kinds({{"item", 1}, {"pose", 1}});
    Set(1, 1);
    Content(1, "item", 31);
    Content(1, "item", 32);
    Set(2, 1);
    Content(2, "pose", 31);
    for (const int id : {31, 32})
        Item(id);
    Add<DB::Pose>([](auto& row) { row.PoseId = 31; });
    Start();
    // Two items of set 1 and one pose of set 2.
    ASSERT_EQ(Mystery->GetGetchaMysteryContentsList().size(), 3u);
    EXPECT_EQ(StateOf(1), State::NEWS);

    // The pose shares its id with an item of the other set; only the pose leaves the pool.
    Mystery->CheatMysteryBoxType = std::vector{Kind::Pose};
    Mystery->OpenMysteryBox(Box(0), false);
    EXPECT_EQ(Box(0)->ContentTypeName, "pose");
    EXPECT_EQ(Box(0)->ContentId, 31);
    EXPECT_EQ(StateOf(2), State::FINISH);
    EXPECT_EQ(StateOf(1), State::NEWS);
    EXPECT_EQ(Mystery->GetGetchaMysteryContentsList(Mystery->GetMysterySetById(1)).size(), 2u);

    // Stays pinned for both boxes below: once the first gives an item, that kind is out of the
    // weighted pool for the period and would not come up again.
    Mystery->CheatMysteryBoxType = std::vector{Kind::Item};
    Mystery->OpenMysteryBox(Box(1), false);
    // One of the set's two contents is in a box; the second one finishes the set.
    EXPECT_EQ(StateOf(1), State::PROGRESS);
    Mystery->OpenMysteryBox(Box(2), false);
    EXPECT_EQ(StateOf(1), State::FINISH);
    EXPECT_TRUE(Mystery->HasUnlockedAllItems(Mystery->GetMysterySetById(1)));
    EXPECT_NE(Box(1)->ContentId, Box(2)->ContentId) << "a content in a box is not drawn again";
    // Set 2 moved on with box 0, then set 1 with boxes 1 and 2. Set 1 moved twice but is listed
    // once.
    EXPECT_EQ(Mystery->NewMysterySetCount.Get(), (std::vector{2, 1})) << "a set that moves on comes last";

    Mystery->UpdateAvailableMysterySet(false);
    EXPECT_FALSE(Mystery->IsInGachaPool(1)) << "a finished set stays out of the pool";
}

TEST_F(MysteryServiceTest, AnExpressionBoxIsAContentOfItsSet)
{
    Kinds({{"expression", 1}});
    Set(1, 1);
    Content(1, "expression", 5);
    Content(1, "expression", 6);
    Start();

    Mystery->OpenMysteryBox(Box(0), false);
    EXPECT_EQ(Box(0)->RewardType(), Kind::Expression);
    EXPECT_TRUE(Data->HasUserUnlockItem(UnlockTypeEnum::Expression, Box(0)->ContentId));
    EXPECT_EQ(StateOf(1), State::PROGRESS);
    // Two contents less the one now in a box.
    EXPECT_EQ(Mystery->GetGetchaMysteryContentsList().size(), 1u);
    EXPECT_TRUE(Mystery->IsUserMysteryBoxContain(Kind::Expression, Box(0)->ContentId));
}

TEST_F(MysteryServiceTest, WithoutCandidatesADrawFallsBackWithoutSpendingTheFirstPicks)
{
    Kinds({{"pose", 1}});
    Add<DB::Product>([](auto& row) { row.ProductId = 1, row.ItemId = 50; });
    Item(50);
    Start(false);

    // A pose with no pose to give is an item box, so that opening unlocks that item.
    Mystery->GenerateRewardItem(Box(3), Kind::Pose, true);
    EXPECT_EQ(Box(3)->ContentTypeName, "item");
    EXPECT_EQ(Box(3)->ContentId, 50);

    // With neither contents nor products, a reveal shows gems and keeps the first gem pack for a real opening.
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 50);
    // With 50 owned the only product has nothing new to give, and the first pick's item is owned
    // as well.
    Data->AddUserUnlockItem(UnlockTypeEnum::Item, 700);
    Mystery->GenerateRewardItem(Box(4), Kind::Item, true);
    EXPECT_EQ(Box(4)->ContentTypeName, "lowgem");
    // The first gem pack would be 7, so an amount of at most 2 shows that it was not used.
    EXPECT_LE(Box(4)->Amount, 2);
    EXPECT_FALSE(UserConfigService::Instance()->GetBool(UserConfigKey::FirstGachaGem));
    EXPECT_TRUE(Mystery->IsIgnoredRewardType(Kind::Item));
}

TEST_F(MysteryServiceTest, AContestsRewardIsNeverDrawnAsAProductOrAFurniture)
{
    Kinds({{"furniture", 1}});
    // Each kind gets two candidates and a contest claims one of them, which leaves 51 and 61.
    for (const int id : {50, 51}) {
        Add<DB::Product>([id](auto& row) { row.ProductId = id, row.ItemId = id, row.UnlockLevel = 1; });
        Item(id);
    }
    for (const int id : {60, 61})
        Add<DB::Furniture>([id](auto& row) { row.FurnitureId = id, row.FurnitureTypeId = id, row.UnlockLevel = 1; });
    // Contests give items, and their rewards are told by id whatever the kind of the candidate.
    for (const int id : {50, 60})
        Add<DB::Contest>([id](DB::Contest& contest) {
            contest.ContestId = id, contest.Brand = "vessa", contest.RewardGreatType = "item";
            contest.RewardGreatValue = id;
        });
    Start();
    const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
    // The controller is needed here only to carry the contest service.
    game->SetEnabled(false);
    game->ContestService = New<Korrin::Services::ContestService>(Data);

    std::set<std::string> drawn;
    // Twenty draws of each kind. If a claimed candidate were still in an even draw of two, it
    // would be missed about once in a million runs.
    for (int i = 0; i < 40; ++i) {
        // Cleared each time, so a draw that fills in nothing shows up as ":0" instead of repeating
        // the previous reward.
        Box(3)->ContentTypeName = "", Box(3)->ContentId = 0;
        Mystery->GenerateRewardItem(Box(3), i % 2 == 0 ? Kind::Furniture : Kind::Item, true);
        drawn.insert(Box(3)->ContentTypeName + ":" + std::to_string(Box(3)->ContentId));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"furniture:61", "item:51"}));
}

TEST_F(MysteryServiceTest, AmountsFollowThePlayersLevel)
{
    Kinds({{"xp", 1}});
    Start();
    Player()->UserLevel = 10;
    // Amounts must reach both Low and High, and leave Offset over when divided by Step. HighCash
    // runs 370, 470 and so on to 1070, each 70 above a multiple of 100.
    struct Case {
        Kind Kind;
        int Low, High, Step, Offset;
    };
    for (const auto& [kind, low, high, step, offset] : {
             Case{Kind::LowCash, 125, 225, 10, 5},
             Case{Kind::MediumCash, 200, 450, 50, 0},
             Case{Kind::HighCash, 370, 1070, 100, 70},
             Case{Kind::HighGem, 5, 10, 1, 0},
             Case{Kind::XP, 30, 70, 10, 0},
         }) {
        std::set<int> seen;
        // Enough draws for both ends of the range to turn up: the longest, LowCash, has only
        // eleven values.
        for (int i = 0; i < 400; ++i)
            seen.insert(Mystery->GetRewardAmount(kind));
        // The set is ordered, so its first element is the lowest amount and its last the highest.
        EXPECT_EQ(*seen.begin(), low) << EnumName(kind);
        EXPECT_EQ(*seen.rbegin(), high) << EnumName(kind);
        for (const int amount : seen)
            EXPECT_EQ((amount - offset) % step, 0) << EnumName(kind) << " " << amount;
    }
}

TEST_F(MysteryServiceTest, SetsAreClassifiedByTimeQuestAndLevel)
{
    Kinds({{"item", 1}});
    const DateTime past = DateTime(2020, 1, 1);
    Set(1, 1, [&](auto& set) { set.EndTime = past; });
    Content(1, "item", 31);
    // No quest 77 exists in the tables, and the set is hidden rather than locked.
    Set(2, 1, [](auto& set) { set.RequiredQuestId = 77; });
    Content(2, "item", 32);
    Set(3, 1, [](auto& set) { set.EndTime = DateTime(2100, 1, 1), set.UnlockLevel = 3; });
    Content(3, "item", 33);
    // Has no end time, which must not count as one that has passed: the set is locked, not
    // outdated.
    Set(4, 1, [](auto& set) { set.UnlockLevel = 3; });
    Content(4, "item", 34);
    Start();

    EXPECT_EQ(StateOf(1), State::OUTDATE);
    EXPECT_EQ(StateOf(2), State::HIDDEN);
    EXPECT_EQ(StateOf(3), State::LOCK);
    EXPECT_EQ(StateOf(4), State::LOCK);
    EXPECT_TRUE(Mystery->GetGetchaMysteryContentsList().empty());

    // A timed set below its level stays out of the pool on later rebuilds too.
    Mystery->UpdateAvailableMysterySet(false);
    EXPECT_FALSE(Mystery->IsInGachaPool(3));
    EXPECT_EQ(StateOf(3), State::LOCK);

    Player()->UserLevel = 3;
    // The states are read again after this rebuild, which applies the new level to the sets.
    Mystery->UpdateAvailableMysterySet(false);
    EXPECT_EQ(StateOf(3), State::NEWS) << "reaching the level announces it";
    EXPECT_EQ(StateOf(4), State::NEWS);
    EXPECT_TRUE(Mystery->IsInGachaPool(3) && Mystery->IsInGachaPool(4));

    Mystery->UpdateAvailableMysterySet(true);
    EXPECT_TRUE(Mystery->IsInGachaPool(1)) << "the cheat offers every set that is not closed";
}

TEST_F(MysteryServiceTest, LookupsTakeTheFirstMatchInTableOrder)
{
    Set(3, 1);
    Content(3, "item", 40);
    Content(3, "Item", 41);
    Set(7, 1, [](auto& set) { set.RewardContentId = 40; });
    Start();
    // Item 40 is a content of set 3 and the reward of set 7; the earlier row wins.
    EXPECT_EQ(Mystery->GetMysterySet(UnlockTypeEnum::Item, 40)->MysterySetId, 3);
    EXPECT_TRUE(Mystery->IsRewardItem(UnlockTypeEnum::Item, 40));
    EXPECT_FALSE(Mystery->GetMysterySet(UnlockTypeEnum::Item, 41)) << "type names are compared exactly";
    EXPECT_TRUE(Mystery->IsMysteryContentItem(40));
    // 903 is set 3's default reward, so it is not a content, but the combined check below accepts
    // it.
    EXPECT_FALSE(Mystery->IsMysteryContentItem(903));
    EXPECT_TRUE(Mystery->IsMysteryRewardOrContentItem(UnlockTypeEnum::Item, 903));
    EXPECT_FALSE(Mystery->IsMysteryRewardOrContentItem(UnlockTypeEnum::Pose, 40));
}

TEST_F(MysteryServiceTest, ASeedDrawsTheSameBoxesAgain)
{
    Kinds({{"lowcash", 2}, {"ticket", 1}, {"xp", 1}, {"highgem", 1}});
    Start();
    const auto draw = [&](int sharedDrawsBetween) {
        // Must come before the service is built, because the boxes' draws are settled by the
        // shared source's state at that moment; draws made from it afterwards do not count.
        Random::Shared().Seed(42);
        const auto mystery = New<MysteryService>(Data);
        // What the rest of the game draws from the shared source after start-up, as often as a run's timing (the back
        // end's answers) decides, changes nothing of the boxes.
        for (int i = 0; i < sharedDrawsBetween; ++i)
            Random::Shared().Next();
        std::vector<std::pair<std::string, int>> boxes;
        for (const auto& box : mystery->UserMysteryBoxList()) {
            // Kind::None leaves the kind to the weighted draw.
            mystery->GenerateRewardItem(box, Kind::None, true);
            boxes.emplace_back(box->ContentTypeName, box->Amount);
        }
        return boxes;
    };
    const auto first = draw(0);
    EXPECT_EQ(first, draw(0));
    EXPECT_EQ(first, draw(7));

    // Nor do the boxes move the shared source: the rest of the game draws as it would without them.
    Random::Shared().Seed(42);
    // Drawn from a copy, so the shared source does not advance. Its own next value must still be
    // this one after a service is built and its boxes are filled.
    const uint64_t next = Random(Random::Shared()).NextBits();
    const auto mystery = New<MysteryService>(Data);
    for (const auto& box : mystery->UserMysteryBoxList())
        mystery->GenerateRewardItem(box, Kind::None, true);
    EXPECT_EQ(Random::Shared().NextBits(), next);
}

class ShippedMysteryTest : public StarterDataTest {};

TEST_F(ShippedMysteryTest, DrawnKindsFollowTheSheetsWeights)
{
    Player()->UserLevel = 6;
    // Owning the first pick's item keeps that pick from standing in for weighted draws.
    Data->AddUserUnlockItem(UnlockTypeEnum::Item,
                            ParseInt(Data->GetGeneralConfigValue(DB::GeneralConfigType::MysteryBoxFirstPickItem)));
    const auto mystery = New<MysteryService>(Data);
    mystery->InitializeMysteryBox();
    ASSERT_FALSE(mystery->GetGetchaMysteryContentsList().empty()) << "the starter sets are on offer at level 6";

    std::map<std::string, int> weights;
    int total = 0;
    for (const auto& row : mystery->MysteryBoxRewardTypeList()) {
        // Adds up, so several rows with the same name count as one kind.
        weights[row->Name] += row->Weight;
        total += row->Weight;
    }
    ASSERT_GT(total, 0);
    constexpr int Draws = 10000;
    std::map<std::string, int> drawn;
    const auto box = mystery->UserMysteryBoxList().front();
    for (int i = 0; i < Draws; ++i) {
        // A reveal does not use up the kind for the period, so one box can be refilled through all
        // the draws with the weights unchanged.
        mystery->GenerateRewardItem(box, Kind::None, true);
        ++drawn[box->ContentTypeName];
    }
    for (const auto& [name, weight] : weights) {
        const double expected = static_cast<double>(weight) / total;
        // A share over 10000 draws has a standard deviation of at most 0.005, so 0.02 allows at
        // least four of them. A kind that was never drawn counts as 0.
        EXPECT_NEAR(static_cast<double>(drawn[name]) / Draws, expected, 0.02) << name;
    }
    // A kind with nothing to give would fall back to another and shift the shares measured above.
    EXPECT_TRUE(mystery->IgnoredRewardType.empty()) << "every kind of the sheets finds something to give";
}

}
