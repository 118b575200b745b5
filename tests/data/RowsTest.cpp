/*
 * Checks what the game's data rows announce, derive and parse, by building rows through the
 * PlayerDataTest fixture and comparing what they return. Rows that a query or another row has to
 * find go in with Add, while rows examined on their own are made with New and filled by assigning
 * columns. Tests that depend on files write empty ones first, and tests that depend on time move
 * Clock or GameTime by hand. Within a test the steps build on each other, so a row, a listener or
 * a clock often carries state from one check into the next.
 */
#include "data/ContestLock.h"
#include "data/HoursAndTenths.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/contests/Contest.h"
#include "data/economy/Booster.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/ChicChoiceContent.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/quests/Task.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "data/user/UserVIPRewardItem.h"
#include "foundation/io/StoragePath.h"
#include "foundation/time/GameTime.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"

using Rows = PlayerDataTest;

namespace {

// Stands in for a finished download by writing an empty file under the streaming assets path. The
// checks that use it can therefore depend on a file's presence but not on its content.
void Download(const std::string& name)
{
    const std::string path = Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(name);
    // Names carry folders of their own, such as Images/2x/Props/icon, so the parent is made before
    // the file.
    Directory::Create(Path::DirectoryName(path));
    File::WriteAllText(path, "");
}

}

TEST_F(Rows, ColumnsAnnounceRealChangesAndTheSlotStateEveryAssignment)
{
    const auto slot = New<DB::UserSlot>();
    std::vector<std::string> heard;
    // The listener is attached before the first assignment, so the list holds the event of every
    // assignment that raises one.
    slot->PropertyChanged.Add([&](const PropertyChange& change) { heard.emplace_back(change.Name); });
    // SlotId is absent from the list expected below: assigning it raises no event, unlike the
    // columns after it.
    slot->SlotId = 3;
    // Assigning 0 leaves the value as it was and is silent; going from 0 to 5 accounts for the
    // single ProductId entry.
    slot->ProductId = 0;
    slot->ProductId = 5;
    // The state is given its own current value and must still be announced, so listeners may not
    // take this event as proof of a change.
    slot->SlotState = slot->SlotState.Get();
    EXPECT_EQ(heard, (std::vector<std::string>{"ProductId", "SlotState"}));
}

TEST_F(Rows, SomeColumnsAreNotTakenAsStored)
{
    Add<DB::Category>([](auto& row) { row.CategoryId = DB::Category::Bikinis, row.UITabGroup = 3; });
    Add<DB::Product>([](auto& row) { row.ProductId = 1, row.Expiry = DateTime(2030, 1, 1); });
    // Raw SQL puts in a number that a bool member could not carry. The row must read as not
    // hidden, so a nonzero value is not enough to hide a product.
    Database->Connection()->Execute("update product set is_hidden = 2");
    EXPECT_EQ(Data->GetCategory(DB::Category::Bikinis)->UITabGroupEnum(), DB::CategoryUITabGroupEnum::FASHION);
    EXPECT_EQ(Data->GetProduct(1)->Expiry, DateTime::MinValue());
    EXPECT_FALSE(Data->GetProduct(1)->IsHidden);
}

TEST_F(Rows, AProductIsDownloadedOnceAllOfItsFilesAre)
{
    Add<DB::Item>([](auto& row) {
        // The two ids turn up in the file names below: 12 names the thumbnail and 3 the texture.
        row.ItemId = 5, row.AssetType = "vorn", row.AppLibrary3DAssetId = 12, row.AppLibrary3DTextureId = 3;
    });
    Add<DB::Props>([](auto& row) {
        // The icon is named by PropsId and the bundle by its column plus a suffix. No file is
        // written for bundle c, and the final check holds without it.
        row.PropsId = 7, row.PropsBundleName1 = "a", row.PropsBundleName3 = "c", row.ColorTagId2 = 4;
    });
    const auto dress = Add<DB::Product>([](auto& row) { row.ProductId = 1, row.ItemId = 5; });
    const auto lipstick = Add<DB::Product>([](auto& row) { row.ProductId = 2, row.PropsId = 7; });

    Download("Images/2x/3DPackages/Asset/12.png");
    Download("Images/2x/Props/icon/7.png");
    // Each product has its picture by now but still lacks its texture or bundle, so one file out
    // of two does not count.
    EXPECT_FALSE(dress->IsObjectDownloaded());
    EXPECT_FALSE(lipstick->IsObjectDownloaded());
    Download("3DPackages/Material/texture_c_hd_pvretc1.3.vorn");
    Download("a.ggl.assetbundle");
    EXPECT_TRUE(dress->IsObjectDownloaded());
    EXPECT_TRUE(lipstick->IsObjectDownloaded());
    EXPECT_EQ(lipstick->GetUnlockType(), UnlockTypeEnum::Prop);
    // Unset tags keep their place as 0 instead of being squeezed out, so the position tells which
    // column a tag came from.
    EXPECT_EQ(lipstick->GetColorTagIds(), (ColorTagIds{0, 4, 0}));
}

TEST_F(Rows, TheContestLockLastsThirtyDaysInAnyZone)
{
    const auto pose = Add<DB::Pose>([](auto& row) { row.PoseId = 3; });
    // A zone ten hours off makes a mix of local and universal time visible: a lock ten hours short
    // fails the check at 29 days 23 hours, one ten hours long fails the check at 30 days.
    Clock::SetZone(TimeSpan::FromHours(10));
    // Owning the pose does not lock it; the lock starts with the submission to contest 17 below.
    Data->AddUserUnlockItem(*pose);
    EXPECT_FALSE(pose->IsUsed());

    Data->getUserUnlockItemByUnlockId(*pose)->UpdateSubmitedGameTimeAndCount(17);
    Clock::Advance(TimeSpan(29, 23, 0, 0));
    EXPECT_TRUE(pose->IsUsed());
    // This is one hour, which brings the total to exactly 30 days, and at that moment the lock is
    // already over.
    Clock::Advance(TimeSpan(1, 0, 0));
    EXPECT_FALSE(pose->IsUsed());
    // The contest id outlives the lock, so a nonzero answer here does not mean the pose is still
    // in use.
    EXPECT_EQ(ContestLock::LastContestId(UnlockTypeEnum::Pose, 3), 17);
    // The zone is set through a static call rather than on an object of this test, so it is put
    // back by hand to keep it from reaching later tests.
    Clock::SetZone(std::nullopt);
}

TEST_F(Rows, ABoutiquesWindowCountsTheSessionsPlayAndPausesFromTheServersDate)
{
    using Vessa::GameTime;
    const DateTime serverTime(2025, 6, 1);
    const auto boutique = New<DB::Boutique>();
    // The window excludes both of its ends: at 60 s the boutique is not ready, at 61 s and 80 s it
    // is, and at 100 s it is neither ready nor outdated.
    boutique->StartTime = serverTime.AddSeconds(60);
    boutique->EndTime = serverTime.AddSeconds(100);
    EXPECT_FALSE(boutique->IsTimeLimitBoutiqueReady());

    GameTime::Calculate(0, serverTime, serverTime);
    GameTime::Advance(30, 1, 0);
    GameTime::SetStartGameServerTime(serverTime);
    EXPECT_FALSE(boutique->IsTimeLimitBoutiqueReady()); // the 30 s before the answer count: 60 s is still to come
    // From here on the first argument is a running total and the last one the step since the call
    // before: 30 to 60 is 30, 60 to 61 is 1, 61 to 81 is 20.
    GameTime::Advance(60, 1, 30);
    EXPECT_FALSE(boutique->IsTimeLimitBoutiqueReady()); // a start at the present is not yet open
    GameTime::Advance(61, 1, 1);
    EXPECT_TRUE(boutique->IsTimeLimitBoutiqueReady());

    GameTime::Calculate(0, serverTime, serverTime.AddSeconds(19)); // a pause of 19 s: 80 s
    EXPECT_TRUE(boutique->IsTimeLimitBoutiqueReady());
    // Twenty more seconds of play on top of the 80 s reach 100 s, the end of the window.
    GameTime::Advance(81, 1, 20);
    EXPECT_FALSE(boutique->IsTimeLimitBoutiqueReady());
    EXPECT_FALSE(boutique->IsTimeLimitBoutiqueOutdated()); // it ends at 100 s exactly
    GameTime::Advance(82, 1, 1);
    EXPECT_TRUE(boutique->IsTimeLimitBoutiqueOutdated());
}

TEST_F(Rows, AFurnitureTakesItsColourByIdElseItsFirstAndAColourIsMadeOnce)
{
    const auto furniture = New<DB::Furniture>();
    furniture->FurnitureId = 4;
    // With an empty colour list there is nothing to fall back on, so callers have to expect a null
    // colour.
    EXPECT_FALSE(furniture->GetNowColor(0));
    EXPECT_EQ(furniture->GetMetaCategoryId(), 0) << "no colour, no tags";
    const auto first = New<DB::FurnitureColor>();
    first->FurnitureColorId = 10, first->FurnitureId = 4, first->MetaCategoryId = 3;
    const auto second = New<DB::FurnitureColor>();
    second->FurnitureColorId = 11, second->FurnitureId = 4, second->Red = 1, second->Green = 0.5f;
    furniture->FurnitureColorList = {first, second};
    // Ids that match no colour, including zero and negative ones, give the first entry of the
    // list, so the list's order decides the default.
    for (const int id : {0, -1, 99})
        EXPECT_EQ(furniture->GetNowColor(id), first) << id;
    EXPECT_EQ(furniture->GetNowColor(11), second);
    // The furniture itself stores no category here; the 3 is that of its first colour.
    EXPECT_EQ(furniture->GetMetaCategoryId(), 3);

    EXPECT_EQ(second->Color(), (Color{1, 0.5f, 0, 1}));
    // Changing a channel after Color has been read has no effect on the result, so the channels
    // must be set before the first call.
    second->Red = 0;
    EXPECT_EQ(second->Color(), (Color{1, 0.5f, 0, 1})) << "the colour made at the first reading is kept";
    // The part after the last slash is joined to the colour name; a path without a slash is used
    // whole.
    EXPECT_EQ(DB::FurnitureColor::FurnitureColorMaterialName("a/b/sofa01", "Red"), "sofa01_Red");
    EXPECT_EQ(DB::FurnitureColor::FurnitureColorMaterialName("sofa01", "Red"), "sofa01_Red");
}

TEST_F(Rows, AChicChoiceOnADealTakesThatDealsContents)
{
    Add<DB::Item>([](auto& row) { row.ItemId = 5, row.AssetType = "json", row.AppLibraryJsonAssetId = 12; });
    Add<DB::Product>([](auto& row) { row.ProductId = 8, row.ItemId = 5, row.Name = "Dress"; });
    Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 2; });
    // The link runs from the choice's DealId 2 to this content, from its UnlockId 5 to the item,
    // and from the item to product 8, whose name is the one displayed.
    Add<DB::SpecialDealContent>([](auto& row) { row.ContentDealId = 2, row.UnlockType = "item", row.UnlockId = 5; });
    const auto choice = Add<DB::ChicChoice>([](auto& row) { row.ChicChoiceId = 1, row.DealId = 2; });

    const auto content = choice->ChicChoiceChicChoiceContents().at(0);
    // The deal's content says item, yet the choice reports a product.
    EXPECT_EQ(content->RewardType(), SeasonPass::RewardType::Product);
    EXPECT_EQ(content->DisplayName(), "Dress");
    EXPECT_EQ(choice->ImagePath(), "Images/2x/3DPackages/Json/12.png");
}

TEST_F(Rows, TextsAreReadStrictly)
{
    const auto task = New<DB::Task>();
    // A text has to match a known code exactly. 36 and 22 are well-formed numbers and still give
    // 0, the answer for anything not recognised.
    for (const auto& [text, code] :
         {std::pair("40", 40), {"21", 21}, {"36", 0}, {"22", 0}, {"07", 0}, {" 7", 0}, {"", 0}}) {
        task->TaskType = text;
        EXPECT_EQ(task->GetTaskTypeIntValue(), code) << text;
    }
    // The digits after the point count as tenths of an hour, six minutes each: 2.3 is 120 + 18 =
    // 138 minutes, and 0.25 is 25 tenths, so 150.
    for (const auto& [duration, minutes] : {std::pair(0.0f, 0), {1.5f, 90}, {2.3f, 138}, {48, 2880}, {0.25f, 150}})
        EXPECT_EQ(FromHoursAndTenths(duration).TotalMinutes(), minutes) << duration;

    const auto props = New<DB::Props>();
    // The entry with too few digits is dropped without losing its neighbours, digits may be in
    // either case, and a trailing # is tolerated.
    props->PropsColors = "#ff0000, #12, #00FF00#";
    EXPECT_EQ(props->GetPropsColors(), (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}}));

    const auto booster = New<DB::Booster>();
    // Names match by exact case, and neither a number nor a list of names is accepted in place of
    // one.
    for (const auto& [text, type] : {std::pair("QuickSellAll", DB::BoosterType::QuickSellAll),
                                     {"quicksellall", DB::BoosterType::Undefine},
                                     {"3", DB::BoosterType::Undefine},
                                     {"XP, Sale", DB::BoosterType::Undefine},
                                     {"", DB::BoosterType::Undefine}}) {
        booster->TypeName = text;
        EXPECT_EQ(booster->BoosterType(), type) << text;
    }

    // A VIP reward names its content in the same words as an unlocked element.
    for (const auto& [name, type] : {std::pair("floor_tile", UnlockTypeEnum::FloorTile),
                                     {"expression", UnlockTypeEnum::Expression},
                                     {"Item", UnlockTypeEnum::NotSpecified},
                                     {"none", UnlockTypeEnum::NotSpecified},
                                     {"", UnlockTypeEnum::NotSpecified}}) {
        EXPECT_EQ(DB::UserVIPRewardItem::GetUnlockTypeEnum(name), type) << name;
        EXPECT_EQ(DB::UserUnlockItem::GetUnlockTypeEnum(name), type) << name;
    }
    EXPECT_EQ(DB::UserVIPRewardItem::GetUnlockType(UnlockTypeEnum::Occasion), "occasion");
    // A value without a word of its own is written as none, which reads back as NotSpecified.
    EXPECT_EQ(DB::UserVIPRewardItem::GetUnlockType(static_cast<UnlockTypeEnum>(9)), "none");

    const auto contest = New<DB::Contest>();
    EXPECT_TRUE(contest->CanShowEnterTip());
    // Asking uses the tip up: the first call returns true and the next false, so the call is not a
    // plain query to repeat.
    EXPECT_FALSE(contest->CanShowEnterTip());
}

TEST_F(Rows, AnItemNamesItsFilesHeelsAndConflictsFromItsIds)
{
    const auto item = New<DB::Item>();
    // The three ids differ so that a name built from the wrong column would show.
    item->AppLibrary3DTextureId = 7;
    item->AppLibraryJsonAssetId = 12;
    item->AppLibrary3DAssetId = 13;
    EXPECT_EQ(item->VornFileName(), "3DPackages/Material/texture_c_hd_pvretc1.7.vorn");
    // Body textures drop the _pvretc1 part of the name; the id stays in the same place.
    item->CategoryId = DB::Category::BodyTexture;
    EXPECT_EQ(item->VornFileName(), "3DPackages/Material/texture_c_hd.7.vorn");
    // The asset type picks both the folder and the id: json takes 12 and vorn takes 13.
    item->AssetType = "json";
    EXPECT_EQ(item->Thumbnail(), "Images/2x/3DPackages/Json/12.png");
    item->AssetType = "vorn";
    EXPECT_EQ(item->Thumbnail(), "Images/2x/3DPackages/Asset/13.png");

    for (const auto& [templateId, height] : {std::pair(188, 0.055f), {186, 0.0f}, {618, 0.1f}, {3, 0.005f}}) {
        item->AppLibrary3DTemplateId = templateId;
        EXPECT_FLOAT_EQ(item->ShoeHeight(), height) << templateId;
    }
    // Zero and negative layers are left out, and the rest keep their column order.
    item->ConflictLayerId1 = 0, item->ConflictLayerId2 = 5, item->ConflictLayerId3 = -1, item->ConflictLayerId4 = 9;
    EXPECT_EQ(item->GetConflictLayerIds(), (std::vector{5, 9}));
    // 8698 is old although 527 is not, so the test is not a single upper limit.
    for (const auto& [id, isOld] : {std::pair(526, true), {8698, true}, {527, false}}) {
        item->ItemId = id;
        EXPECT_EQ(item->IsOldDefaultItem(), isOld) << id;
    }
}

TEST_F(Rows, RewardKindsAndUnlockTypesAreReadByTheirExactWords)
{
    using Kind = DB::MysteryBoxTypeEnum;
    EXPECT_EQ(DB::MysteryBoxRewardType::GetRewardTypeName(Kind::XP), "xp");
    EXPECT_EQ(DB::MysteryBoxRewardType::GetRewardTypeName(Kind::None), "none");
    EXPECT_EQ(DB::MysteryBoxRewardType::GetRewardTypeName(static_cast<Kind>(14)), "none");
    const auto reward = New<DB::MysteryBoxRewardType>();
    // Case is ignored for these names but a space is not. The content types below are stricter:
    // they need lower case and the underscore.
    for (const auto& [name, kind] :
         {std::pair("LowGem", Kind::LowGem), {"lowgem", Kind::LowGem}, {"none", Kind::None}, {"low gem", Kind::None}}) {
        reward->Name = name;
        EXPECT_EQ(reward->RewardType(), kind) << name;
    }

    const auto content = New<DB::RewardDealSetContent>();
    for (const auto& [text, type] : {std::pair("floor_tile", UnlockTypeEnum::FloorTile),
                                     {"floortile", UnlockTypeEnum::NotSpecified},
                                     {"FLOOR_TILE", UnlockTypeEnum::NotSpecified}}) {
        content->ContentTypeName = text;
        EXPECT_EQ(content->GetUnlockType(), type) << text;
    }
    EXPECT_TRUE(content->GetIsHidden());

    const auto deal = New<DB::SpecialDealContent>();
    // Two words mean VIP, and whatever else is given, even VIP in capitals or an empty text, falls
    // back to a special deal.
    for (const auto& [text, kind] : {std::pair("vip", DB::SpecialDealContent::ContentType::VIP),
                                     {"level_vip_reward", DB::SpecialDealContent::ContentType::VIP},
                                     {"VIP", DB::SpecialDealContent::ContentType::SPECIAL_DEAL},
                                     {"", DB::SpecialDealContent::ContentType::SPECIAL_DEAL}}) {
        deal->ContentTypeName = text;
        EXPECT_EQ(deal->DealContentType(), kind) << text;
    }
    EXPECT_FALSE(deal->GetIsHidden());
}

TEST_F(Rows, AChicChoiceContentReadsItsKindInAnyCaseAndListsThePropsBundlesItHas)
{
    // The second bundle is left unset; the list below closes the gap instead of holding an empty
    // name.
    Add<DB::Props>([](auto& row) { row.PropsId = 7, row.PropsBundleName1 = "vase", row.PropsBundleName3 = "lamp"; });
    const auto content = New<DB::ChicChoiceContent>();
    content->ContentType = "prop";
    content->ContentId = 7;
    EXPECT_EQ(content->RewardType(), SeasonPass::RewardType::Prop);
    EXPECT_EQ(content->AssetNameList(), (std::vector<std::string>{"vase.ggl.assetbundle", "lamp.ggl.assetbundle"}));

    content->ContentType = "CASH";
    EXPECT_EQ(content->RewardType(), SeasonPass::RewardType::Cash);
    // ContentId is still 7 here, but a cash reward has no name to show and takes none from that
    // id.
    EXPECT_EQ(content->DisplayName(), "");
    EXPECT_FALSE(content->IsItemType());
}
