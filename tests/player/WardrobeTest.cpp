#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureType.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserBoutiqueSlot.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureMeta.h"
#include "data/user/UserMannequinWornItem.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/MenuServices.h"
#include "runtime/Collections.h"
#include "runtime/formats/Json.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"

namespace {

class Wardrobe : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        // Item, product and pose share the ids 1 to 3, and these items share brand 4 and colour
        // tag 1. Item 6 is the only bag and has no product.
        for (int id = 1; id <= 3; ++id) {
            Add<DB::Item>([&](auto& row) { row.ItemId = id, row.BrandId = 4, row.ColorTagId1 = 1; });
            Add<DB::Product>([&](auto& row) { row.ProductId = id, row.ItemId = id; });
            Add<DB::Pose>([&](auto& row) { row.PoseId = id; });
        }
        Add<DB::Item>([](auto& row) { row.ItemId = 6, row.CategoryId = DB::Category::BagsId; });
        Add<DB::ColorTag>([](auto& row) { row.ColorTagId = 1, row.DisplayName = "light blue"; });
        Add<DB::Furniture>(
            [](auto& row) { row.FurnitureId = 9, row.FurnitureTypeId = DB::FurnitureType::MannequinId; });
        // The player starts after the rows are in, so whatever start-up loads already includes
        // them.
        StartPlayer();
    }

    // Each call places another piece of furniture 9 in boutique 1. The returned object is the one
    // given to BuyFurniture, so tests can compare it with the entries of the furniture list.
    Ptr<DB::UserFurniture> PlaceMannequin()
    {
        auto piece = New<DB::UserFurniture>();
        piece->FurnitureId = 9;
        piece->Furniture = Data->GetFurniture(9);
        piece->UserBoutiqueId = 1;
        piece->PositionX = 1.5f;
        Data->BuyFurniture(piece);
        return piece;
    }
};

}

TEST_F(Wardrobe, EveryLookUpAnswersTheSameObjectOrNone)
{
    // The answer does not follow the request: the unknown 404 and the second 3 are dropped, and
    // item 1 comes before item 3.
    EXPECT_EQ(Data->GetItem({3, 1, 404, 3}), (RowList<DB::Item>{Data->GetItem(1), Data->GetItem(3)}));
    EXPECT_EQ(Data->GetProductListByBrand(4), Data->ProductList().Values());
    EXPECT_EQ(Data->GetFurnitureByType(DB::FurnitureType::MannequinId).at(0), Data->FurnitureDict().at(9));
    EXPECT_FALSE(Data->GetOccasion(404));
    EXPECT_EQ(Data->GetOccasionThumbnail(404), "");
    EXPECT_EQ(UserDataService::GetItemThumbnail(*Data->GetItem(2)), Data->GetItem(2)->Thumbnail());
    EXPECT_EQ(Data->GetItemThumbnail(2), Data->GetProduct(2)->GetThumbnail());
}

TEST_F(Wardrobe, SavingAnOutfitKeepsTheRowsOfWhatIsStillWorn)
{
    const auto avatar = Data->GetUserCharacterByCharacterId(1);
    Data->SaveUserCharacterWornItems(avatar, Data->GetItem({1, 3}));
    // The row id tells a kept row from one that was deleted and inserted again, which the item id
    // alone could not.
    const int keptId = Data->GetUserCharacterWornItemList(avatar).at(0)->UserCharacterWornItemId;
    Data->SaveUserCharacterWornItems(avatar, Data->GetItem({1, 2}));

    const auto worn = Data->GetUserCharacterWornItemList(avatar);
    // Going from 1, 3 to 1, 2 removes the row of item 3, adds one for item 2 and leaves that of
    // item 1 untouched.
    EXPECT_EQ(Mapped(worn, [](const auto& row) { return row->ItemId.Get(); }), (std::vector{1, 2}));
    EXPECT_EQ(worn.at(0)->UserCharacterWornItemId, keptId);
}

TEST_F(Wardrobe, AnOutfitSavedTwiceOverOrEmptyLeavesJustItsRows)
{
    const auto avatar = Data->GetUserCharacterByCharacterId(1);
    const auto wornIds = [&] {
        return Mapped(Data->GetUserCharacterWornItemList(avatar), [](const auto& row) { return row->ItemId.Get(); });
    };
    // An empty outfit clears whatever start-up put on, so the rows counted below come from this
    // test.
    Data->SaveUserCharacterWornItems(avatar, {});
    // An item listed twice is worn twice; a worn item that the game data lost goes at the next save.
    Data->SaveUserCharacterWornItems(avatar, {Data->GetItem(1), Data->GetItem(1)});
    Data->AddUserWormItem(avatar->UserCharacterId, 404);
    EXPECT_EQ(wornIds(), (std::vector{1, 1, 404}));
    // The new outfit names item 1 once, yet both of its rows stay: a row is kept when its item is
    // still worn, without counting how often.
    Data->SaveUserCharacterWornItems(avatar, {Data->GetItem(1)});
    EXPECT_EQ(wornIds(), (std::vector{1, 1}));
    Data->SaveUserCharacterWornItems(avatar, {});
    EXPECT_TRUE(wornIds().empty());
}

// An outfit whose save fails leaves its slot holding the one before, in play as in the save.
TEST_F(Wardrobe, AnOutfitSlotWhoseSaveFailsKeepsTheOutfitBefore)
{
    Data->CreateUserOutfitSlot(3);
    Data->SaveOutfit(3, "before");
    {
        // Saves to this table fail only as long as this object lives; the inner block ends it so
        // that the later save can succeed.
        const RefusedCommits refused(Data, {"user_outfit_slot"});
        EXPECT_THROW(Data->SaveOutfit(3, "after"), SQLite::SQLiteException);
    }
    // Read before any reopening, this shows that the object in memory went back to the old outfit
    // too.
    EXPECT_EQ(Data->GetOutfitFromOutfitSlot(3), "before");
    Data->SaveOutfit(3, "after");
    Reopen();
    EXPECT_EQ(Data->GetOutfitFromOutfitSlot(3), "after");
}

TEST_F(Wardrobe, AnItemOrABagIsTakenOffEveryCharacter)
{
    const int avatar = Data->GetUserCharacterByCharacterId(1)->UserCharacterId;
    const int other = avatar + 1;
    // Counts the wearers of an item straight from the table, over all characters.
    const auto wornOf = [&](int itemId) {
        return Data->Table<DB::UserCharacterWornItem>().Where(&DB::UserCharacterWornItem::ItemId, itemId).Count();
    };
    for (const int itemId : {1, 2, 6}) {
        Data->AddUserWormItem(avatar, itemId);
        Data->AddUserWormItem(other, itemId);
    }
    EXPECT_TRUE(Data->RemoveUserWornItem(1));
    EXPECT_EQ(wornOf(1), 0);
    // The result says whether anything was taken off, so a second removal answers false.
    EXPECT_FALSE(Data->RemoveUserWornItem(1));

    // A worn item that the game data no longer has stops the whole removal.
    Data->AddUserWormItem(other, 404);
    Data->RemoveUserCharacterWornBags();
    // Both bags are still worn, even that of the first character, who does not wear the unknown
    // item.
    EXPECT_EQ(wornOf(6), 2);
    Data->RemoveUserWornItem(404);
    Data->RemoveUserCharacterWornBags();
    EXPECT_EQ(wornOf(6), 0);
    // Item 2 is no bag and stays on both characters.
    EXPECT_EQ(wornOf(2), 2);
}

TEST_F(Wardrobe, EachKindOfEquipmentIsReplacedOnItsOwn)
{
    const auto avatar = Data->GetUserCharacterByCharacterId(1);
    Data->SaveUserCharacterPose(avatar, Data->GetPose(1));
    // The second pose takes the place of the first.
    Data->SaveUserCharacterPose(avatar, Data->GetPose(2));
    EXPECT_EQ(Data->GetUserCharacterEquippedPose(avatar), Data->GetPose(2));

    Data->SaveTempCharacterPose(5, Data->GetPose(3));
    Data->SaveTempCharacterEquipped(5, Data->GetItem({1, 2}));
    // Given a type, the removal takes only the pose and leaves the items; without one, as below,
    // it clears everything the character has on.
    Data->RemoveTempCharacterEquipped(5, UnlockTypeEnum::Pose);
    EXPECT_EQ(Data->GetTempCharacterWornItemList(5), Data->GetItem({1, 2}));
    EXPECT_FALSE(Data->GetTempCharacterEquippedPose(5));
    Data->RemoveTempCharacterEquipped(5);
    EXPECT_TRUE(Data->GetTempCharacterEquippedByCharacterId(5).empty());
}

TEST_F(Wardrobe, AMannequinTakesOnlyItsOwnClothesAway)
{
    // Both pieces have furniture id 9, so clothes matched by that id would vanish from both. They
    // have to belong to the single piece.
    const auto first = PlaceMannequin();
    const auto second = PlaceMannequin();
    Data->SaveUserMannequinWornItems(first, Data->GetItem({1, 2}));
    Data->SaveUserMannequinWornItems(second, {Data->GetItem(3)});
    Data->RemoveFurniture(first);
    // The row left is item 3 on the second mannequin; the two rows of the first went with it.
    EXPECT_EQ(Data->GetUserMannequinWornItemList().size(), 1u);
    EXPECT_EQ(Data->UserFurnitureList(), RowList<DB::UserFurniture>{second});
}

TEST_F(Wardrobe, OutfitSlotsAndLayoutsSurviveARestart)
{
    // Slot 2 was never created, and saving an outfit to it must not open it.
    Data->SaveOutfit(2, "not open");
    Data->CreateUserOutfitSlot(3);
    Data->SaveOutfit(3, "1,2");
    const auto piece = PlaceMannequin();
    Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid = "3,3";
    Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid = "1,1";
    // The layout is built from the objects as they are in memory, including the two grids just
    // set.
    const std::string layout = Data->GetBoutiqueMetaStrByBoutiqueId(1);
    Data->SaveUserBoutiqueSlot(7, 1, "layout.png");
    Reopen();

    EXPECT_FALSE(Data->IsOutfitSlotUnlocked(2));
    EXPECT_EQ(Data->GetOutfitFromOutfitSlot(3), "1,2");
    const Json placed = Json::Parse(layout).At("furnitureStr").Items().at(0);
    // Only the fields that PlaceMannequin gave a value are written; the others are left out, and
    // reading the text back still gives an equal object.
    EXPECT_EQ(placed.Serialize(), R"({"UserBoutiqueId":1,"FurnitureId":9,"PositionX":1.5})");
    EXPECT_EQ(UserFurnitureMeta::FromJson(placed), UserFurnitureMeta::Of(*piece));
    Data->LoadBoutiqueSlot(7, layout);
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid.Get(), "3,3");
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(), "1,1");

    // A layout that is no table leaves both grids as they were.
    Data->LoadBoutiqueSlot(7, R"(["9,9"])");
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid.Get(), "3,3");
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(), "1,1");
}

TEST_F(Wardrobe, ALayoutWithAnEmptyGridLeavesItOutAndComesBackAsItWas)
{
    std::vector<std::string> laidOut;
    // Records the furniture text of each layout that is applied. The callback refers to the local
    // vector, so it has to be cleared before the test returns.
    MenuServices::Set({.LoadBoutiqueSlot = [&](int, const std::string& furniture) { laidOut.push_back(furniture); }});
    auto owned = Data->GetUserBoutiqueByBoutiqueId(1);
    Data->SaveUserBoutiqueSlot(7, 1, "layout.png");

    owned->FloorTileIdGrid = "";
    owned->WallpaperIdGrid = "";
    const std::string bare = Data->GetBoutiqueMetaStrByBoutiqueId(1);
    // With two empty grids and no furniture placed, no key is left to write.
    EXPECT_EQ(bare, "{}");
    Data->LoadBoutiqueSlot(7, bare);
    EXPECT_EQ(laidOut, std::vector<std::string>{"[]"}) << "no furniture to lay out, and none read as text";

    // A slot that was never saved is made on first ask, and lays out nothing.
    laidOut.clear();
    Data->LoadBoutiqueSlot(8, R"({"floorTileStr":"9,9"})");
    EXPECT_TRUE(laidOut.empty());
    EXPECT_EQ(owned->FloorTileIdGrid.Get(), "");
    // Asking twice must give one object, and the count below shows that the second ask stored no
    // second row.
    EXPECT_EQ(Data->GetUserBoutiqueSlot(8), Data->GetUserBoutiqueSlot(8));
    EXPECT_EQ(Data->Table<DB::UserBoutiqueSlot>().Where(&DB::UserBoutiqueSlot::BoutiqueSlotId, 8).Count(), 1);

    PlaceMannequin();
    struct Case {
        const char* floor;
        const char* wallpaper;
        const char* left;
    };
    // Each case leaves one grid empty and names the key that must then be absent: an empty floor
    // with wallpaper "1,1" gives a layout without floorTileStr.
    for (const Case& grids : {Case{"", "1,1", "floorTileStr"}, Case{"2,2;2,2", "", "wallpaperStr"}}) {
        owned->FloorTileIdGrid = grids.floor;
        owned->WallpaperIdGrid = grids.wallpaper;
        const std::string layout = Data->GetBoutiqueMetaStrByBoutiqueId(1);
        EXPECT_FALSE(Json::Parse(layout).Contains(grids.left)) << layout;

        // The boutique is redone since; its own layout gives back the grid it had and empties the one it lacked.
        owned->FloorTileIdGrid = "5,5";
        owned->WallpaperIdGrid = "6,6";
        // Saving puts "5,5" and "6,6" into the table too, so the old grids can be there after the
        // reopening only if loading the layout saved them.
        owned->Save();
        laidOut.clear();
        Data->LoadBoutiqueSlot(7, layout);
        EXPECT_EQ(owned->FloorTileIdGrid.Get(), grids.floor);
        EXPECT_EQ(owned->WallpaperIdGrid.Get(), grids.wallpaper);
        Reopen();
        // Reopen replaces the objects, so the pointer has to be fetched again before the checks
        // and the next case use it.
        owned = Data->GetUserBoutiqueByBoutiqueId(1);
        EXPECT_EQ(owned->FloorTileIdGrid.Get(), grids.floor) << "saved, not in memory";
        EXPECT_EQ(owned->WallpaperIdGrid.Get(), grids.wallpaper);
        // One entry means that the furniture was handed on once, as the same JSON array that the
        // layout holds.
        EXPECT_EQ(laidOut, std::vector{Json::Parse(layout).At("furnitureStr").Serialize()});
    }
    MenuServices::Set({});
}

TEST_F(Wardrobe, ALayoutWhoseGridsCannotBeSavedStillLaysOutItsFurniture)
{
    std::vector<std::string> laidOut;
    MenuServices::Set({.LoadBoutiqueSlot = [&](int, const std::string& furniture) { laidOut.push_back(furniture); }});
    PlaceMannequin();
    const std::string layout = Data->GetBoutiqueMetaStrByBoutiqueId(1);
    // A slot of no boutique holds nothing to apply.
    Data->SaveUserBoutiqueSlot(6, 0, "layout.png");
    Data->LoadBoutiqueSlot(6, layout);
    EXPECT_TRUE(laidOut.empty());

    Data->SaveUserBoutiqueSlot(7, 1, "layout.png");
    // The trigger aborts each update of user_boutique, so the grids cannot be stored.
    // LoadBoutiqueSlot must not let that error out, and must still hand on the furniture.
    Database->Connection()->Execute(
        "create trigger refuse_boutique before update on user_boutique begin select raise(abort, 'refused'); end");
    Data->LoadBoutiqueSlot(7, layout);
    EXPECT_EQ(laidOut, std::vector{Json::Parse(layout).At("furnitureStr").Serialize()});
    Database->Connection()->Execute("drop trigger refuse_boutique");
    MenuServices::Set({});
}

TEST_F(Wardrobe, TagsAndMarkupBecomeLabelTexts)
{
    // Here the space inside a name becomes an underscore, while GetColorTagNames keeps it. Both
    // put # before the name and a space after it, and the unknown tag 99 adds nothing.
    EXPECT_EQ(Data->GenerateFullTagMessage(*Data->GetItem(1)), "#light_blue ");
    EXPECT_EQ(Data->GetColorTagNames({1, 99}), "#light blue ");
    // A colour wraps the whole text in [ff0000] and [-]; with an empty colour, as below, the
    // wrapping is left out.
    EXPECT_EQ(UserDataService::ConvertToBoldText("Buy <<now>>", "ff0000"), "[ff0000]Buy [b]now[/b][-]");
    // Slash and backslash mark bold like the double angle brackets, and double braces mark
    // italics. The doubled backslash is a single one in the text.
    EXPECT_EQ(UserDataService::ConvertToBoldText("/so\\ {{chic}}"), "[b]so[/b] [i]chic[/i]");
    EXPECT_EQ(UserDataService::ConvertToBoldText("Buy <<now>>", ""), "Buy [b]now[/b]");
    EXPECT_EQ(Data->GetColorTagNamesWithoutSymbol({1}), "light blue");
    EXPECT_EQ(Data->GetColorTagNamesWithoutSymbol({99}), "");

    const auto tagged = New<DB::Item>();
    // Tags of 0 and below are shown as 0, and a positive one such as 4 is passed through.
    for (const auto& [tag, shown] : {std::pair(-1, 0), {0, 0}, {4, 4}}) {
        tagged->FeatureTagId6 = tag;
        EXPECT_EQ(Data->GetItemUiDisplayTag(*tagged), shown) << tag;
    }
    // A null item is accepted and counts as having no tag.
    EXPECT_EQ(Data->GetItemUiDisplayTag(nullptr, false), 0);
    // An occasion has a thumbnail of its own, which this lookup does not give.
    EXPECT_EQ(Data->GetThumbnail(UnlockTypeEnum::Occasion, 1), "");
}
