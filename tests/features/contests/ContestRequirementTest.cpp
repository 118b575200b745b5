/*
 * Drives the contest requirement service through the game's own data: rows for contests,
 * requirements and conditions are added, one contest is made active, and the outfit, mannequins,
 * furniture or wallpaper around it are changed. After saving an outfit a test calls the matching
 * change method, which judges again and sends an update message that the fixture records. Rules
 * that need no active contest, such as matching a condition or choosing an icon, are called
 * directly with tables of cases. The indicator, panel and furniture view models run over the same
 * service, which the tests place on the game controller for them.
 */
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementPanelViewModel.h"
#include "features/contests/ContestRequirementPreviewElementViewModel.h"
#include "features/contests/ContestRequirementService.h"

#include "controller/GameController.h"
#include "data/IDressupObject.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserUnlockItem.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "kits/binding/Messenger.h"
#include "kits/widgets/drawing/Stage.h"
#include "player/UserDataService.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/WallpaperService.h"
#include "world/furniture/FurnitureViewModel.h"

#include <gmock/gmock.h>

using Korrin::Services::ContestRequirementService;
using Update = ContestRequirementUpdateMessage::UpdateTypeEnum;

namespace {

using Requirement = DB::ContestRequirement;
using Condition = DB::ContestRequirementContent;

// The two values are alternatives: a brand condition, for one, matches with the wanted id in
// either of them and 0 in the other. The condition belongs to no requirement until a test puts it
// in a list or AddContest copies it into a row.
Ptr<Condition> MakeCondition(std::string label, int value, int orValue = 0)
{
    auto condition = New<Condition>();
    condition->Label = std::move(label);
    condition->IntValue = value;
    condition->IntValueOr = orValue;
    return condition;
}

/// The game's own data, with a game controller for boutique 1 whose world is not on show.
class ContestRequirementTest : public StarterDataTest {
protected:
    void SetUp() override
    {
        // The controller and the services below are built from Data, so the base has to set it up
        // first.
        StarterDataTest::SetUp();
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->CurrentBoutiqueId = 1;
        Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
        Game->ContestService = New<Korrin::Services::ContestService>(Data);
        // The service gets the controller here, but the controller does not get the service: the
        // tests that need it there set it themselves.
        Requirements = New<ContestRequirementService>(Data, Game);
        _updates = Messenger::Subscribe<ContestRequirementUpdateMessage>(
            [this](const ContestRequirementUpdateMessage& message) { Updates.push_back(message.UpdateType); });
        // Two items of different brands, so that a brand condition can tell them apart: the tests
        // use Dress as the match and mostly Other as the mismatch. The check for null stops the
        // set-up before the brands are read.
        Dress = Data->GetItem(20102);
        Other = Data->GetItem(20103);
        ASSERT_TRUE(Dress && Other);
        ASSERT_NE(Dress->BrandId, Other->BrandId);
    }

    void TearDown() override
    {
        // The pieces were built from rows of the data, so they are dropped before the base takes
        // its own state down.
        Game->FurnitureService->FurnitureList.Clear();
        StarterDataTest::TearDown();
    }

    /// A contest of the game data with one requirement and its conditions.
    int AddContest(int id, const std::string& type, const std::function<void(Requirement&)>& fill,
                   const std::vector<Ptr<Condition>>& conditions)
    {
        // The contest asks for character 1, the one that Wear dresses, and ends two days from now,
        // so it is still running whatever the date of the test run.
        Add<DB::Contest>([&](DB::Contest& contest) {
            contest.ContestId = id;
            contest.ContestType = type;
            contest.Brand = "vessa";
            contest.RequireCharacterId = 1;
            contest.EndTime = Clock::UtcNow().AddDays(2);
        });
        // The fill function runs after the defaults, so a test can replace the quantity of 1, for
        // instance with -1. The requirement is added before its conditions because they take its
        // id.
        const auto added = Add<Requirement>([&](Requirement& requirement) {
            requirement.ContestId = id;
            requirement.Quantity = 1;
            fill(requirement);
        });
        // Each condition is copied into a row of its own, so a later change to the objects passed
        // in does not reach the contest.
        for (const auto& condition : conditions)
            Add<Condition>([&](Condition& row) {
                row.ContestRequirementId = added->ContestRequirementId;
                row.Label = condition->Label;
                row.IntValue = condition->IntValue;
                row.IntValueOr = condition->IntValueOr;
            });
        return id;
    }

    // Reads the stored verdict of the first requirement and judges nothing itself. Without an
    // active contest the list is empty, and the checked access throws instead of reading past its
    // end.
    bool IsMet() const { return Requirements->CurrentContestRequirements().at(0)->IsMetRequirement; }

    // Replaces the outfit of character 1 in the data alone. An active contest keeps its old
    // verdict until OnStaffDressupChanged is called.
    void Wear(const std::vector<Ptr<DB::Item>>& items)
    {
        Data->SaveUserCharacterWornItems(Data->GetUserCharacterByCharacterId(1), items);
    }

    Handle<GameController> Game;
    Ptr<ContestRequirementService> Requirements;
    Ptr<DB::Item> Dress, Other;
    // The update messages in the order in which they came since the set-up, unless a test clears
    // the list to look at a later stretch alone.
    std::vector<Update> Updates;

private:
    // The handler writes to Updates. Declared after that list, this member is destroyed before it.
    Subscription _updates;
};

}

TEST_F(ContestRequirementTest, EachLabelComparesItsOwnTagsOfTheShippedData)
{
    // The ids and tags are read from the rows and not written out, so most cases hold for whatever
    // values the data gives them.
    const auto furniture = Data->GetFurniture(28);
    const auto wallpaper = Data->WallpaperList().at(0);
    ASSERT_TRUE(furniture && wallpaper);
    const int feature = Dress->FeatureTagId1;
    struct Case {
        // A plain pointer, since null is one of the cases. The rows stay alive through the
        // fixture's two items and the two locals above.
        const IAssetTag* Asset;
        Ptr<Condition> Condition;
        bool Matches;
    };
    // The label decides which tag is compared, and an equal number under another label does not
    // match: the dress's item id fails as a pose, and the wallpaper's id fails as a floor tile. An
    // award condition carries no id and asks the item's own flag. The feature tag matches as the
    // second value of the lower-case label, but not as the first value of the capitalised one. An
    // empty label and a null asset match nothing.
    const Case cases[] = {
        {Dress.get(), MakeCondition("Brand", Dress->BrandId), true},
        {Other.get(), MakeCondition("Brand", Dress->BrandId), false},
        {Other.get(), MakeCondition("Brand", 0, Other->BrandId), true},
        {Dress.get(), MakeCondition("Type", Dress->CategoryId), true},
        {Dress.get(), MakeCondition("Color", 0, Dress->ColorTagId1), true},
        {Dress.get(), MakeCondition("feature", 0, feature), true},
        {Dress.get(), MakeCondition("Feature", feature), false},
        {Dress.get(), MakeCondition("SpecificItem", Dress->ItemId), true},
        {Dress.get(), MakeCondition("SpecificPose", Dress->ItemId), false},
        {Dress.get(), MakeCondition("AwardItem", 0), Dress->IsAwardItem},
        {Dress.get(), MakeCondition("", Dress->BrandId), false},
        {nullptr, MakeCondition("Brand", 1), false},
        {furniture.get(), MakeCondition("Furniture", 28), furniture->GetMetaCategoryId() == 3},
        {wallpaper.get(), MakeCondition("Wallpaper", wallpaper->WallpaperId), true},
        {wallpaper.get(), MakeCondition("FloorTile", wallpaper->WallpaperId), false},
        {Dress.get(), MakeCondition("Deal", 0), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(
            fmt::format("{} {} {}", test.Condition->Label, test.Condition->IntValue, test.Condition->IntValueOr));
        EXPECT_EQ(ContestRequirementService::MatchesCondition(test.Asset, *test.Condition), test.Matches);
    }
}

TEST_F(ContestRequirementTest, CountsFollowTheQuantityUniquenessAndReuseRules)
{
    Requirement requirement;
    requirement.ContestId = 900;
    // One requirement object serves the whole test. Its brand condition is matched by Dress and
    // not by Other, so the worn lists alone set the count.
    requirement.Conditions = {MakeCondition("Brand", Dress->BrandId)};
    struct Case {
        const char* Name;
        int Quantity;
        bool NeedUnique;
        std::vector<Ptr<DB::Item>> Worn;
        int Count;
        bool Met;
    };
    // A quantity of 2 is met by two matches and not by one. With NeedUnique the same item counts
    // once, so the dress worn twice gives 1. A quantity of -1 turns the rule round: a count of 0
    // meets it and a count of 1 does not. Neither 0 nor -2 is read that way: 0 fails with one
    // match, and -2 fails even with none.
    const Case cases[] = {
        {"once", 1, false, {Dress}, 1, true},
        {"twice, counted twice", 2, false, {Dress, Dress}, 2, true},
        {"twice, counted once", 2, true, {Dress, Dress}, 1, false},
        {"none may match, none does", -1, false, {Other}, 0, true},
        {"none may match, one does", -1, false, {Dress}, 1, false},
        {"a quantity of 0", 0, false, {Dress}, 1, false},
        {"a quantity of -2", -2, false, {}, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        requirement.Quantity = test.Quantity;
        requirement.NeedUnique = test.NeedUnique;
        // The verdict is returned, while the count is left in the requirement itself. It is
        // counted afresh on each call: after the case that counts 2, the next one gives 1 and not
        // 3.
        EXPECT_EQ(Requirements->IsAssetMeetRequirement(requirement, {test.Worn.begin(), test.Worn.end()}), test.Met);
        EXPECT_EQ(requirement.FullfillCount, test.Count);
    }

    // An item entered in another contest within the last month does not count; for the same contest it does.
    requirement.Quantity = 1;
    requirement.NeedUnique = false;
    // The record of an entry is kept in the item's unlock row, so one is added where the data has
    // none, before it is fetched below.
    if (!Data->HasUserUnlockItem(UnlockTypeEnum::Item, Dress->ItemId))
        Data->AddUserUnlockItem(UnlockTypeEnum::Item, Dress->ItemId);
    // Marks the dress as entered just now in contest 901, while the requirement still belongs to
    // 900. The dress counts again once reuse is allowed, or once the requirement itself belongs to
    // 901.
    Data->getUserUnlockItemByUnlockId(UnlockTypeEnum::Item, Dress->ItemId)->UpdateSubmitedGameTimeAndCount(901);
    EXPECT_FALSE(Requirements->IsAssetMeetRequirement(requirement, {Dress}));
    requirement.AllowReuse = true;
    EXPECT_TRUE(Requirements->IsAssetMeetRequirement(requirement, {Dress}));
    requirement.AllowReuse = false;
    requirement.ContestId = 901;
    EXPECT_TRUE(Requirements->IsAssetMeetRequirement(requirement, {Dress}));

    // Walls and floors count their pieces, or each distinct surface once; the meta category is not asked.
    const auto wallpaper = Data->WallpaperList().at(0);
    // The map holds the number of pieces for each surface. Five pieces of one wallpaper count as 5
    // and meet a quantity of 5; with NeedUnique they are one surface, so the count drops to 1 and
    // the requirement fails.
    ContestRequirementService::QuantityMap walls{{wallpaper, 5}}, floor;
    requirement.Conditions = {MakeCondition("Wallpaper", wallpaper->WallpaperId)};
    requirement.MetaCategoryId = 3;
    requirement.Quantity = 5;
    EXPECT_TRUE(Requirements->IsMeetRequirementMultiSource(requirement, walls, floor));
    requirement.NeedUnique = true;
    EXPECT_FALSE(Requirements->IsMeetRequirementMultiSource(requirement, walls, floor));
    EXPECT_EQ(requirement.FullfillCount, 1);
}

TEST_F(ContestRequirementTest, AnOutfitRequirementFollowsTheDressedCharacter)
{
    Wear({Dress});
    AddContest(910, "sn_fashion", [](Requirement& r) { r.RequirementType = "FashionDressStaff"; },
               {MakeCondition("SpecificItem", Dress->ItemId)});
    // Activation judges the outfit already worn, so the first verdict is met without a change
    // call.
    Requirements->SetActiveContest(910, 1);
    EXPECT_TRUE(IsMet());
    EXPECT_TRUE(Requirements->CanSubmit(false));

    Wear({Other});
    // Still met, because the new outfit has been saved but not yet judged.
    EXPECT_TRUE(IsMet());
    Requirements->OnStaffDressupChanged();
    EXPECT_FALSE(IsMet());
    EXPECT_FALSE(Requirements->CanSubmit(false));
    // One message for the activation and one for the change call. Saving an outfit sends none, or
    // there would be more entries here.
    EXPECT_THAT(Updates, testing::ElementsAre(Update::SetActiveContest, Update::OnStaffChanged));

    // Once the contest is over for the screens, changes are not judged, and every entry may be sent.
    Requirements->RemoveActiveContest();
    Wear({Dress});
    // The last message recorded stays that of the removal, so this call announces nothing while no
    // contest is active.
    Requirements->OnStaffDressupChanged();
    EXPECT_TRUE(Requirements->CurrentContestRequirements().empty());
    EXPECT_TRUE(Requirements->CanSubmit(true));
    EXPECT_EQ(Updates.back(), Update::RemoveActiveContest);
}

TEST_F(ContestRequirementTest, BoutiqueRequirementsFollowTheStaffTheMannequinsAndTheFurniture)
{
    // Staff: every character of the boutique, or of none, who wears the brand.
    Wear({Dress});
    AddContest(920, "sn_boutique",
               [](Requirement& r) {
                   r.RequirementType = "BoutiqueDressStaff";
                   r.DressupQuantity = 1;
               },
               {MakeCondition("SpecificItem", Dress->ItemId)});
    Requirements->SetActiveContest(920, 1);
    EXPECT_TRUE(IsMet());
    Wear({Other});
    Requirements->OnStaffDressupChanged();
    EXPECT_FALSE(IsMet());

    // A mannequin of the boutique, dressed and undressed.
    const auto mannequin = Add<DB::UserFurniture>([](DB::UserFurniture& row) {
        // The row stands in boutique 1, the one that the controller has as current and that the
        // contest is activated for. Its kind, 28, is used again for the furniture requirement
        // further down.
        row.UserFurnitureId = 9001;
        row.FurnitureId = 28;
        row.UserBoutiqueId = 1;
    });
    // The row goes into the user's furniture list as well, so that it can be found among the
    // user's pieces.
    Data->UserFurnitureList().push_back(mannequin);
    AddContest(921, "sn_boutique",
               [](Requirement& r) {
                   r.RequirementType = "BoutiqueMannequin";
                   r.DressupQuantity = 1;
               },
               {MakeCondition("Brand", Dress->BrandId)});
    Requirements->SetActiveContest(921, 1);
    // The mannequin is there but wears nothing yet, and a bare one does not meet a brand
    // requirement.
    EXPECT_FALSE(IsMet());
    Data->SaveUserMannequinWornItems(mannequin, {Dress});
    Requirements->OnMannequinDressupChanged();
    EXPECT_TRUE(IsMet());

    // Furniture without a meta category: met by the piece, and still met after the walls and the floor are judged,
    // as after every boutique load.
    AddContest(922, "sn_boutique", [](Requirement& r) { r.RequirementType = "BoutiqueFurniture"; },
               {MakeCondition("SpecificItem", 28)});
    Requirements->SetActiveContest(922, 1);
    // The mannequin's row is of kind 28 too, yet it does not meet the requirement: what counts
    // here is a piece in the list of the furniture service, and that is added next.
    EXPECT_FALSE(IsMet());
    Game->FurnitureService->FurnitureList.Add(
        New<Korrin::Services::QoxaFurniture>(Game->FurnitureService, Data->GetFurniture(28), mannequin, false, false));
    // Drops the messages of the activations and of the earlier changes, so that the list below
    // holds just those of the three calls.
    Updates.clear();
    Requirements->OnFurnitureChanged();
    Requirements->OnWallChanged();
    Requirements->OnFloorChanged();
    EXPECT_TRUE(IsMet());
    EXPECT_THAT(Updates,
                testing::ElementsAre(Update::OnFurnitureChanged, Update::OnWallChanged, Update::OnFloorChanged));
}

TEST_F(ContestRequirementTest, ClearingASoldOutDisplayJudgesTheStockAlone)
{
    AddContest(924, "sn_boutique", [](Requirement& r) { r.RequirementType = "BoutiqueFurniture"; },
               {MakeCondition("SpecificItem", 28)});
    Requirements->SetActiveContest(924, 1);
    // The furniture view model is given the piece and no requirement service, so the service is
    // placed on the controller, where the clean-up can reach it.
    Game->ContestRequirementService = Requirements;
    const auto& kinds = Data->FurnitureList();
    // The kind is looked up by its type, so the test does not depend on which id the data gives
    // it.
    const auto rack = std::ranges::find_if(kinds, [](const auto& kind) { return kind->FurnitureTypeId == 1; });
    const auto product = Data->GetProduct(2000);
    // The order matters: the search result and the product are checked before either is read, and
    // the product has to lead to an item that exists.
    ASSERT_TRUE(rack != kinds.end() && product && Data->GetItem(product->ItemId));
    const auto row = Add<DB::UserFurniture>([&](DB::UserFurniture& r) {
        r.UserFurnitureId = 9002;
        r.FurnitureId = (*rack)->FurnitureId;
        r.UserBoutiqueId = 1;
        r.ProductId = 2000;
    });
    // The row was added with ids alone, so the rows that they name are linked by hand before the
    // piece is built from it.
    row->Furniture = *rack;
    row->Product = product;
    Data->UserFurnitureList().push_back(row);
    const auto piece = New<Korrin::Services::QoxaFurniture>(Game->FurnitureService, *rack, row, true, false);
    Game->FurnitureService->FurnitureList.Add(piece);
    // Makes sure that there is a product to clear. Without one, the sale id of 0 below would prove
    // nothing.
    ASSERT_TRUE(piece->HasProductCleanUp());

    const auto model = New<FurnitureViewModel>(nullptr, piece);
    Updates.clear();
    model->CleanUpFurniture();
    EXPECT_EQ(piece->OnSaleProductId, 0);
    // The active contest asks for furniture, yet clearing the display sends the stock message
    // alone. A furniture message as well would be a second entry and fail the match.
    EXPECT_THAT(Updates, testing::ElementsAre(Update::OnStockChanged));
    model->Dispose();
    Game->ContestRequirementService = nullptr;
}

// A future deal is one that starts after the contest ends, wherever now lies: a contest of the past still finds a deal
// that started after it to be its future. The check goes with its switch, and a deal without a start is none.
TEST_F(ContestRequirementTest, AFutureDealStartsAfterTheContestEndsWhateverTheDateNow)
{
    Add<DB::SpecialDeal>([](DB::SpecialDeal& deal) {
        deal.SpecialDealId = 78;
        deal.SeasonalStartTimeStr = "12/24/2020 9:00:00 AM";
    });
    Add<DB::SpecialDeal>([](DB::SpecialDeal& deal) { deal.SpecialDealId = 79; });
    const auto contest = New<DB::Contest>();
    // Deal 78 starts at 9:00 on 24 December 2020. A contest that ends on the 20th has it in its
    // future; one that ends on the 25th, or at that very minute, does not, so an equal time is not
    // enough. Deal 79 has no start, 0 stands for an item without a deal, and 404 is an id that
    // this test did not add.
    const struct {
        int DealId;
        DateTime End;
        bool IsChecked, IsFuture;
    } cases[] = {
        {78, DateTime(2020, 12, 20), true, true},   {78, DateTime(2020, 12, 24, 9), true, false},
        {78, DateTime(2020, 12, 25), true, false},  {78, DateTime(2020, 12, 20), false, false},
        {79, DateTime(2020, 12, 20), true, false},  {0, DateTime(2020, 12, 20), true, false},
        {404, DateTime(2020, 12, 20), true, false},
    };
    for (const auto& [dealId, end, isChecked, isFuture] : cases) {
        contest->EndTime = end;
        Game->CheckFuturePackItem = isChecked;
        EXPECT_EQ(Data->IsFutureDealItem(dealId, contest), isFuture)
            << dealId << " " << end.ToIso8601() << " " << isChecked;
    }
    // With the switch on, the false below comes from the missing contest and not from the switch.
    Game->CheckFuturePackItem = true;
    EXPECT_FALSE(Data->IsFutureDealItem(78, nullptr));
}

TEST_F(ContestRequirementTest, OnlyAPlacedWallpaperOfAFutureDealBarsABoutiqueEntry)
{
    Add<DB::SpecialDeal>([](DB::SpecialDeal& deal) {
        deal.SpecialDealId = 77;
        deal.SeasonalStartTimeStr = "1/1/2099 12:00:00 AM";
    });
    // Deal 77 starts in 2099, long after the contest added below has ended. The wallpaper exists
    // but is not placed yet, so the first check still lets the entry through.
    const auto future = Add<DB::Wallpaper>([](DB::Wallpaper& wallpaper) {
        wallpaper.WallpaperId = 9077;
        wallpaper.DealId = 77;
        wallpaper.BoutiqueId = 1;
    });
    // A quantity of -1 without conditions is met from the start, which leaves the wallpaper alone
    // to decide whether the entry may be sent.
    AddContest(930, "sn_boutique", [](Requirement& r) { r.RequirementType = "BoutiqueStockItem", r.Quantity = -1; },
               {});
    Requirements->SetActiveContest(930, 1);
    ASSERT_TRUE(IsMet());
    EXPECT_TRUE(Requirements->CanSubmit(true));

    const auto boutique = Data->GetUserBoutiqueByBoutiqueId(1);
    // The grid is stored as JSON text, here [9077]. No change call follows: CanSubmit looks at the
    // placed wallpaper when it is asked.
    boutique->WallpaperIdGrid = Json::List({future->WallpaperId}).Serialize();
    EXPECT_FALSE(Requirements->CanSubmit(true));
    // The same boutique passes with false, so the argument decides whether the wallpaper is looked
    // at.
    EXPECT_TRUE(Requirements->CanSubmit(false));
}

TEST_F(ContestRequirementTest, AnEnteredOrClosedBoutiqueContestIsNotResumed)
{
    AddContest(940, "sn_boutique", [](Requirement& r) { r.RequirementType = "BoutiqueStockItem"; }, {});
    // Activating a boutique contest writes its id to the preferences, from which a later service
    // can resume it.
    Requirements->SetActiveContest(940, 1);
    EXPECT_EQ(Prefs()->GetInt(ContestRequirementService::ACTIVE_BOUTIQUE_CONTEST_ID), 940);

    // An outfit contest leaves the boutique one stored.
    AddContest(941, "sn_fashion", [](Requirement& r) { r.RequirementType = "FashionDressStaff"; }, {});
    Requirements->SetActiveContest(941, 1);
    EXPECT_EQ(Prefs()->GetInt(ContestRequirementService::ACTIVE_BOUTIQUE_CONTEST_ID), 940);

    // Not open for entry: the next start forgets it.
    const auto later = New<ContestRequirementService>(Data, Game);
    later->ResumeActiveBoutiqueContest();
    EXPECT_FALSE(later->HasActiveContest());
    // 0 is what the preference reads once no contest is stored.
    EXPECT_EQ(Prefs()->GetInt(ContestRequirementService::ACTIVE_BOUTIQUE_CONTEST_ID), 0);
}

TEST_F(ContestRequirementTest, ARequirementShowsTheIconOfItsFirstConditionOrOfTheBoutiqueThatItNames)
{
    using Kind = ContestRequirementIcon::Kind;
    // Designated initialisers must follow the order of the members, so moving a member here means
    // reordering the cases. A case names just what differs from the defaults: an outfit
    // requirement for one piece, shown in the contest list as a sprite without a tint.
    struct Case {
        const char* What;
        std::string Type = Requirement::ContestRequirementType::FashionDressStaff;
        std::vector<Ptr<Condition>> Conditions;
        int BoutiqueId = 0, BoutiqueIdOr = 0, MetaCategoryId = 0, Quantity = 1;
        std::string Icon;
        Kind Shown = Kind::Sprite;
        bool IsBrand = false, IsTinted = false;
        ContestRequirementIcon::Place Place = ContestRequirementIcon::Place::ContestList;
    };
    const auto brand = Data->GetBrand(Dress->BrandId);
    ASSERT_TRUE(brand);
    ASSERT_FALSE(Data->PoseDict().empty());
    // Whichever pose comes first will do, since the expected icon is taken from the same row.
    const auto pose = Data->PoseDict().begin()->second;
    const auto deal = Data->GetSpecialDeals().empty() ? nullptr : Data->GetSpecialDeals().front();
    ASSERT_TRUE(deal);
    // The labels have an order of their own, whatever the order of the list: a brand listed after
    // a colour still wins, and an item wins over a brand, even with its id in the second value.
    // Colour 13 has its own picture and no tint; 8 and 3 are tinted, 8 over a white tag and 3 over
    // color_tag. Boutiques 5 and 12 have sprites, while 11 and 14 are shown from a picture file.
    const Case cases[] = {
        {.What = "brand before colour",
         .Conditions = {MakeCondition("Color", 3), MakeCondition("Brand", brand->BrandId)},
         .Icon = brand->BrandImagePath(),
         .Shown = Kind::Texture,
         .IsBrand = true},
        {.What = "item before brand",
         .Conditions = {MakeCondition("Brand", brand->BrandId), MakeCondition("SpecificItem", 0, Dress->ItemId)},
         .Icon = Dress->Thumbnail(),
         .Shown = Kind::Texture},
        {.What = "multi-colour", .Conditions = {MakeCondition("Color", 13)}, .Icon = "multi_color"},
        {.What = "white", .Conditions = {MakeCondition("Color", 8)}, .Icon = "color_white_tag", .IsTinted = true},
        {.What = "another colour", .Conditions = {MakeCondition("Color", 3)}, .Icon = "color_tag", .IsTinted = true},
        {.What = "a boutique with a sprite", .BoutiqueId = 5, .Icon = "boutique_icon_5"},
        {.What = "a boutique with a sprite", .BoutiqueId = 12, .Icon = "boutique_icon_12"},
        {.What = "a boutique without one", .BoutiqueId = 11, .Icon = "Shop/thumbnail/11.png", .Shown = Kind::Texture},
        {.What = "a boutique without one", .BoutiqueId = 14, .Icon = "Shop/thumbnail/14.png", .Shown = Kind::Texture},
        {.What = "the current boutique as the other choice",
         .Conditions = {MakeCondition("Color", 13)},
         .BoutiqueId = 5,
         .BoutiqueIdOr = 1,
         .Icon = "multi_color"},
        {.What = "stock without anything",
         .Type = Requirement::ContestRequirementType::BoutiqueStockItem,
         .Icon = "category_shoes"},
        {.What = "anything else without anything", .Icon = "question_mark"},
        {.What = "none of them", .Quantity = -1, .Icon = ""},
        {.What = "a missing deal", .Conditions = {MakeCondition("Deal", 999999)}, .Icon = "question_mark"},
        // Only the requirement panel shows a pose or an expression; the lists go on to the next label.
        {.What = "a pose in the panel",
         .Conditions = {MakeCondition("Brand", brand->BrandId), MakeCondition("SpecificPose", pose->PoseId)},
         .Icon = pose->GetThumbnail(),
         .Shown = Kind::Texture,
         .Place = ContestRequirementIcon::Place::RequirementPanel},
        {.What = "a pose in the contest list",
         .Conditions = {MakeCondition("Brand", brand->BrandId), MakeCondition("SpecificPose", pose->PoseId)},
         .Icon = brand->BrandImagePath(),
         .Shown = Kind::Texture,
         .IsBrand = true},
        {.What = "a deal in the list",
         .Conditions = {MakeCondition("Deal", deal->SpecialDealId)},
         .Icon = deal->GetThumbnail(),
         .Shown = Kind::Texture},
        {.What = "a deal in the preview",
         .Conditions = {MakeCondition("Deal", deal->SpecialDealId)},
         .Icon = deal->GetDealImage(),
         .Shown = Kind::Texture,
         .Place = ContestRequirementIcon::Place::Preview},
        // A missing item keeps the category's picture rather than reading a row that is not there.
        {.What = "a missing item",
         .Conditions = {MakeCondition("SpecificItem", 999999)},
         .MetaCategoryId = 1,
         .Icon = "Images/2x/MetaCategory/meta_fashion.png",
         .Shown = Kind::Texture},
    };
    for (const Case& test : cases) {
        const auto requirement = New<Requirement>();
        requirement->RequirementType = test.Type;
        requirement->Conditions = test.Conditions;
        requirement->BoutiqueId = test.BoutiqueId;
        requirement->BoutiqueIdOr = test.BoutiqueIdOr;
        requirement->MetaCategoryId = test.MetaCategoryId;
        requirement->Quantity = test.Quantity;
        // The 1 is the current boutique. A requirement for boutique 5 alone shows that boutique's
        // icon, but with 1 as the other choice the current boutique will do, and the icon comes
        // from the conditions instead.
        const auto icon = ContestRequirementIcon::For(*requirement, 1, *Data, test.Place);
        EXPECT_EQ(icon.Name, test.Icon) << test.What;
        // A quantity of -1 without conditions gives an empty name, and with no picture to load its
        // kind has no meaning.
        if (!test.Icon.empty())
            EXPECT_EQ(icon.Type, test.Shown) << test.What;
        EXPECT_EQ(icon.IsBrand, test.IsBrand) << test.What;
        // The icon carries a colour tag just where its picture is to be tinted, so the presence of
        // the tag is what is compared.
        EXPECT_EQ(static_cast<bool>(icon.ColorTag), test.IsTinted) << test.What;
    }

    // The row takes the tag's colour, and shows the icon as a sprite or as a picture.
    const auto white = New<Requirement>();
    white->Conditions = {MakeCondition("Color", 8)};
    white->Message = "Wear white";
    const auto row = New<ContestRequirementPreviewElementViewModel>(
        white, true, ContestRequirementIcon::For(*white, 1, *Data, ContestRequirementIcon::Place::Preview));
    EXPECT_EQ(row->TaskDetail, "Wear white");
    EXPECT_EQ(row->TaskImageName.Get(), "color_white_tag");
    // A sprite's name goes to TaskImageName and leaves this one empty, so the row has one picture
    // to show and not two.
    EXPECT_TRUE(row->TaskTextureName.Get().empty());
    EXPECT_TRUE(row->HaveColorTag);
    EXPECT_EQ(row->SpriteColor.R, 1);
}

TEST_F(ContestRequirementTest, TheIndicatorsFollowTheActiveContestAndItsMetCount)
{
    Game->ContestRequirementService = Requirements;
    // Both indicators exist before the contest is made active, so the values below show that they
    // follow the change and do not just read the state when they are built.
    const auto dressup = New<ContestIndicatorViewModel>(ContestIndicatorViewModel::Position::Dressup, Data);
    const auto boutique = New<ContestIndicatorViewModel>(ContestIndicatorViewModel::Position::Boutique, Data);
    Wear({Other});
    AddContest(930, "sn_fashion", [](Requirement& r) { r.RequirementType = "FashionDressStaff"; },
               {MakeCondition("SpecificItem", Dress->ItemId)});
    Requirements->SetActiveContest(930, 1);
    EXPECT_EQ(dressup->ActiveContestId, 930);
    // The met requirements out of all those of the contest, which has one here.
    EXPECT_EQ(dressup->StatusMessage.Get(), "0 of 1");
    EXPECT_FALSE(dressup->ShowTick.Get());
    // An outfit contest shows on the dress-up screen only.
    EXPECT_TRUE(dressup->IsShow.Get());
    EXPECT_FALSE(boutique->IsShow.Get());

    // The count rises with the outfit, and falls again, which lowers the count that a rise sounds from.
    Wear({Dress});
    Requirements->OnStaffDressupChanged();
    EXPECT_EQ(dressup->StatusMessage.Get(), "1 of 1");
    EXPECT_TRUE(dressup->ShowTick.Get());
    EXPECT_EQ(dressup->LastFullfill(), 1);
    Wear({Other});
    Requirements->OnStaffDressupChanged();
    // Back at 0, so the next step to 1 is a rise again; a count left at 1 would hide it.
    EXPECT_EQ(dressup->LastFullfill(), 0);

    // Hidden for a snapshot only while it shows; gone with the contest.
    boutique->UpdateCanShow(true);
    EXPECT_FALSE(boutique->IsTextureShow.Get());
    Requirements->RemoveActiveContest();
    EXPECT_EQ(dressup->ActiveContestId, 0);
    EXPECT_FALSE(dressup->IsShow.Get());
    // The text is not reset with the contest: it keeps its last count, which does not show because
    // the indicator is hidden.
    EXPECT_EQ(dressup->StatusMessage.Get(), "0 of 1");
}

TEST_F(ContestRequirementTest, ThePanelShowsProgressAndChoosesAShortcutOnlyWhereOneCanBeTaken)
{
    Game->ContestRequirementService = Requirements;
    Wear({Other});
    // The colour is listed before the brand, so the Brand shortcut expected below can come from
    // the order of the labels alone and not from the order of the list.
    AddContest(940, "sn_fashion", [](Requirement& r) { r.RequirementType = "FashionDressStaff"; },
               {MakeCondition("Color", 3), MakeCondition("Brand", Dress->BrandId)});
    Requirements->SetActiveContest(940, 1);
    const auto panel = New<ContestRequirementPanelViewModel>(Data);
    // Init fills the collection from the active contest, which therefore has to be set first.
    panel->Init({.Type = ContestIndicatorViewModel::Position::Dressup});
    ASSERT_EQ(panel->Collection.Count(), 1);
    const auto row = panel->Collection[0];
    EXPECT_EQ(row->TaskFulFill.Get(), "0/1");
    EXPECT_TRUE(row->ShowGoBtn.Get());
    EXPECT_TRUE(row->isBrand.Get());
    // From dress-up the entry is never sent from the panel.
    EXPECT_FALSE(panel->CanSubmit.Get());

    // Away from the dress-up tab the go button only closes; on it, the first label of the outfit order is the shortcut.
    Game->IsDressupTabOpen = false;
    row->SelectTaskCommand.Execute();
    // No parameter means that the panel was closed without a place to go to.
    EXPECT_FALSE(panel->GoParameter);
    Game->IsDressupTabOpen = true;
    row->SelectTaskCommand.Execute();
    ASSERT_TRUE(panel->GoParameter);
    EXPECT_EQ(panel->GoParameter->ShortcutCondition->Label, "Brand");
    // The parameter carries the requirement of the chosen row beside the condition, so whoever
    // takes the shortcut has both.
    EXPECT_EQ(panel->GoParameter->Requirement, row->Task);
    panel->Dispose();

    // A pose comes before the brand, so the dress-up screen is taken to its poses.
    row->Task->Conditions.push_back(MakeCondition("SpecificPose", 1));
    // Task is the requirement that the service holds and not a copy, so the pose added above
    // reaches this new panel although the contest was not made active again.
    const auto posing = New<ContestRequirementPanelViewModel>(Data);
    posing->Init({.Type = ContestIndicatorViewModel::Position::Dressup});
    ASSERT_EQ(posing->Collection.Count(), 1);
    posing->Collection[0]->SelectTaskCommand.Execute();
    ASSERT_TRUE(posing->GoParameter);
    EXPECT_EQ(posing->GoParameter->ShortcutCondition->Label, "SpecificPose");
    posing->Dispose();
}

namespace {

// Adds a screen to the contest fixture, so that a panel can be laid out over the same rows and the
// same service.
class RequirementPanelView : public ScreenTest, public ContestRequirementTest {};

}

// A met requirement shows a tick where an unmet one shows its go button, in the same room: the information buttons
// beside them stand in one column.
TEST_F(RequirementPanelView, TheInformationButtonsStandInOneColumnWhetherARowIsMetOrNot)
{
    Game->ContestRequirementService = Requirements;
    Wear({Other});
    AddContest(941, "sn_fashion", [](Requirement& r) { r.RequirementType = "FashionDressStaff"; },
               {MakeCondition("Brand", Dress->BrandId)});
    // A second requirement without conditions, which the worn item meets, beside the first, whose
    // brand that item does not have. It is added before the contest is made active, because
    // activation collects the requirements.
    Add<Requirement>([](Requirement& requirement) {
        requirement.ContestId = 941;
        requirement.Quantity = 1;
        requirement.RequirementType = "FashionDressStaff";
    });
    Requirements->SetActiveContest(941, 1);
    const auto& rows = Requirements->CurrentContestRequirements();
    ASSERT_EQ(rows.size(), 2u);
    // Comparing the two for inequality leaves open which of them comes first.
    ASSERT_NE(rows[0]->IsMetRequirement, rows[1]->IsMetRequirement) << "one row met, the other not";
    ShowBackdrop();
    const auto panel = New<ContestRequirementPanelViewModel>(Data);
    panel->Init({.Type = ContestIndicatorViewModel::Position::Dressup});
    ViewModelBase::ShowViewModel(panel);
    // Lets the screen run, so that the rows have their places before these are read from the
    // stage.
    Play("run 1");
    Shot("contest-requirements-met-and-not");
    std::vector<float> columns;
    // Collects the horizontal centre of the visible information buttons in screen coordinates.
    // Items without an owner or an area are passed over before either is read, and a hidden button
    // would add a column that no row shows.
    for (const Ui::StageItem& item : Ui::Stage::Get().Items())
        if (item.Owner && item.Area && item.Owner->Name() == "BtnInfo" && item.Owner->IsActiveInHierarchy())
            columns.push_back(item.Actual.ToScreen(item.Area->LocalRect()).Center().X);
    // One button for each row. This stops the test before a missing entry is read below.
    ASSERT_EQ(columns.size(), 2u);
    // The tolerance of half a unit leaves room for rounding in the layout, but not for a tick that
    // takes less room than the go button.
    EXPECT_NEAR(columns[0], columns[1], 0.5f);
    // The panel is closed by its own command, and the screen runs once more so that the closing
    // can take effect before the test ends.
    panel->CloseCommand.Execute();
    Play("run 1");
}
