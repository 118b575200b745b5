/*
 * Checks how a quest task's type and its variables become the icon on its row. A fixture adds a
 * few catalogue rows with known ids, and a helper turns a type and variables into a task. The
 * first two tests run tables of such tasks through the two lookup steps of the quest service,
 * first the picture and then the sprite. The third checks how TaskIcon::Of joins the steps into
 * one name, kind and tint. The last runs the same code over the task table of the starter data and
 * looks each named icon up.
 */
#include "features/quests/TaskIcon.h"
#include "controller/GameController.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Manufacturer.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/MysterySet.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "engine/scene/SceneObject.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "foundation/io/FileRequestManager.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "player/UserDataService.h"
#include "support/game/PlayerDataTest.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::QoxaTask;
using Korrin::Services::QuestService;
using Korrin::Services::TaskIcon;
using enum DB::TaskCode;

/// Mystery set 2 is the only one.
class OneMysterySet : public Korrin::Services::MysteryService {
public:
    using MysteryService::MysteryService;
    // A null result lets the caller move on to its next rule. With C = 3 and D = 9 the tables
    // expect the deal's icon, while C = 2 gives the mystery set's icon even though D = 9 is there
    // too.
    Ptr<DB::MysterySet> GetMysterySetById(int id) const override
    {
        if (id != 2)
            return nullptr;
        auto set = New<DB::MysterySet>();
        set->MysterySetId = 2;
        return set;
    }
};

// The ids added here are the ones the tables refer to. An id used in a table but not added, such
// as feature tag 13 or manufacturer 6, stands for a thing that does not exist, so adding such a
// row here changes what those cases test.
class TaskIconTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Brand>([](auto& row) { row.BrandId = 5, row.SpriteName = "petal"; });
        for (const int id : {1, 6})
            Add<DB::Category>(
                [id](auto& row) { row.CategoryId = id, row.SpriteName = "category_" + std::to_string(id); });
        Add<DB::Manufacturer>([](auto& row) { row.ManufacturerId = 8, row.SpriteName = "oak"; });
        // The first pair is spelled out because the element type of the braced list is deduced
        // from it; the bare {9, "floor"} could not give it. The names end up in the expected
        // paths, so 7 becomes furniture_type_rack.png.
        for (const auto& [id, name] : {std::pair{7, "rack"}, {9, "floor"}, {10, "wall"}})
            Add<DB::FurnitureType>([&](auto& row) { row.FurnitureTypeId = id, row.Name = name; });
        Add<DB::FeatureTag>([](auto& row) { row.FeatureTagId = 12; });
        // Three different channel values make a swapped channel show up, and each is exact in
        // binary, so the tints can be compared with plain equality.
        Add<DB::ColorTag>([](auto& row) { row.ColorTagId = 4, row.Red = 0.25f, row.Green = 0.5f, row.Blue = 0.75f; });
        Add<DB::Pose>([](auto& row) { row.PoseId = 3; });
        Add<DB::SpecialDeal>([](auto& row) { row.SpecialDealId = 9; });
        Add<DB::Character>([](auto& row) { row.CharacterId = 4; });
        Add<DB::YouCustomization>([](auto& row) { row.YouCustomizationId = 21, row.ItemId = 21; });
        // Item 21 belongs to the customization above and item 555 to the product below.
        for (const int id : {21, 555})
            Add<DB::Item>([id](auto& row) { row.ItemId = id; });
        // Product 55 is in the catalogue, but its files are not on the device.
        Add<DB::Product>([](auto& row) { row.ProductId = 55, row.ItemId = 555; });
        StartPlayer();
        const auto game = SceneObject::Create("GameController")->AddComponent<GameController>();
        game->SetEnabled(false);
        // QuestService is given only Data, so the mystery sets reach it through the controller and
        // not through its constructor.
        game->MysteryService = New<OneMysterySet>(Data);
        Quests = New<QuestService>(Data);
    }

    // Cases fill this with designated initializers, which must follow the order of declaration: C,
    // D, X, Y, Z, S. What a case leaves out stays 0, or "0" for S, and counts as not set, so each
    // case names just the variables that matter to it.
    struct Variables {
        int C = 0, D = 0, X = 0, Y = 0, Z = 0;
        std::string S = "0";
    };

    // Builds a task straight from a type and variables, without adding a row to the tables. Each
    // call makes a new row and a new empty quest, so cases share nothing but the fixture's data.
    static Ptr<QoxaTask> Task(DB::TaskCode type, const Variables& v)
    {
        auto row = New<DB::Task>();
        // The row keeps its type as the decimal text of the enum's number, so failure messages
        // begin with that number and not with the name of the type.
        row->TaskType = std::to_string(static_cast<int>(type));
        row->VariableC = v.C, row->VariableD = v.D, row->VariableX = v.X, row->VariableY = v.Y, row->VariableZ = v.Z;
        row->VariableS = v.S;
        return New<QoxaTask>(row, New<DB::Quest>(), nullptr);
    }

    Ptr<QuestService> Quests;
};

}

// Many cases set several variables at once, so the expected picture shows which rule comes first.
// For StockProductBrand that is the mystery set, then the deal, then the brand. The order belongs
// to the type: StockProductTag with Y = 6 and Z = 5 gives the category here, while the sprite step
// gives the brand.
TEST_F(TaskIconTest, ThePictureStepTriesTheRulesOfItsTypeInOrder)
{
    // An empty Texture has two meanings, and NoTexture tells them apart. With false a rule applied
    // but had no picture to give; with true no rule applied, and the choice is left to the sprite
    // step.
    struct Case {
        DB::TaskCode Type;
        Variables Of;
        OptionalText Texture;
        bool NoTexture = false;
    };
    const OptionalText none;
    const std::string brand = "Images/2x/Brand/petal_small.png", category = "Images/2x/Category/category_6.png";
    const std::string mystery = "Images/2x/MysterySet/Icon/2.jpg", deal = "Images/2x/SpecialDeal/icon/9.png";
    const std::string feature = "Images/2x/FeatureTag/icon/12.png", rack = "Images/2x/Category/furniture_type_rack.png";
    const std::string character = "Images/2x/Character/icon/4.png";
    const Case cases[] = {
        {StockProductBrand, {.C = 2, .D = 9, .Y = 5}, mystery},
        {StockProductBrand, {.C = 3, .D = 9, .Y = 5}, deal},
        {StockProductBrand, {.Y = 5}, brand},
        // A product whose files are not here stops the rules without a picture: the panel shows a question mark.
        {StockProductBrand, {.X = 55, .Y = 5}, none},
        {StockProductBrand, {.Y = 6}, none, true},
        {StockProductCategory, {.Y = 6}, category},
        {OrderProduct, {.Y = 5}, brand},
        {StockProductTag, {.C = 2, .S = "f12"}, feature},
        {StockProductTag, {.C = 2, .S = "f13"}, mystery},
        {StockProductTag, {.Y = 6, .Z = 5, .S = "f12of13"}, category},
        {StockProductTag, {.Z = 5}, brand},
        {StockProductTag, {.S = "c4"}, none, true},
        {DressupBrand, {.D = 9, .Y = 5}, deal},
        {DressupCategory, {.Y = 6}, category},
        {DressupTag, {.Z = 4}, character},
        {DressupTag, {.Y = 5, .Z = 4}, brand},
        {WearLookItem, {.X = 21}, none},
        {WearLookItemCategory, {.Y = 6}, none, true},
        {PlaceFurnitureManufacturer, {.D = 9, .Y = 8}, deal},
        {PlaceFurnitureManufacturer, {.Y = 8}, "Images/2x/Brand/oak_small.png"},
        {PlaceFurnitureType, {.Y = 10}, "Images/2x/Category/furniture_type_wall.png"},
        {PlaceFurnitureType, {.Y = 9}, "Images/2x/Category/furniture_type_floor.png"},
        {PlaceFurnitureType, {.X = 77, .Y = 9}, none},
        {CleanUp, {.Y = 7}, rack},
        {PlaceFurnitureTag, {.Z = 8, .S = "f12"}, feature},
        {PlaceFurnitureTag, {.Z = 8}, "Images/2x/Brand/oak.png"},
        // A maker that is not there stops the rules too.
        {PlaceFurnitureTag, {.Y = 7, .Z = 6}, none},
        {PlaceFurnitureTag, {.Y = 7}, rack},
        {Text, {.Z = 4}, character},
        {Text, {}, none, true},
        {DressMannequin, {.Y = 5}, brand},
        {DressMannequin, {.Y = 6, .Z = 1}, none, true},
        {DressMannequin, {.Z = 1}, "Images/2x/Category/category_1.png"},
        {DesignProductBrand, {.Y = 5}, none, true},
        {AssistShopper, {.X = 4, .Y = 9}, character},
        {AssistShopper, {.Y = 4}, character},
        {EnterContest, {.C = 21, .D = 55}, Data->GetYouCustomization(21)->GetThumbnail()},
        {EnterContest, {.D = 55}, Data->GetProduct(55)->GetThumbnail()},
        {GetContestReward, {.C = 21}, none, true},
        {Snapshot, {.X = 14}, "Shop/thumbnail/14.png"},
        {Snapshot, {.X = 10}, "Shop/thumbnail/10.png"},
        {Snapshot, {.X = 3}, none, true},
        {TakePose, {.X = 1, .Y = 3}, Data->GetPose(3)->GetThumbnail()},
        {TakePose, {.X = 2}, "icon_boutique_contest"},
        {TakePose, {.X = 5}, none, true},
        {Give, {.Y = 2}, none, true},
        {ReachLevel, {}, none, true},
    };
    for (const Case& test : cases) {
        const auto task = Task(test.Type, test.Of);
        // Starts as the opposite of the expected value, so a call that never writes the flag fails
        // the case.
        bool noTexture = !test.NoTexture;
        const OptionalText texture = Quests->GetTaskTextureString(*task, noTexture);
        // EXPECT keeps the loop going after a mismatch, so one run reports every broken case.
        // OrEmpty lets a case that expects no text still be printed.
        EXPECT_EQ(texture, test.Texture) << task->TaskInfo->TaskType << " " << test.Texture.OrEmpty();
        EXPECT_EQ(noTexture, test.NoTexture) << task->TaskInfo->TaskType << " " << test.Texture.OrEmpty();
    }
}

// Covers the step that runs when no picture rule applied, but calls it directly, so it also meets
// tasks the first step would have settled. OrderProduct shows the fallbacks: X = 55 gives the
// product's thumbnail, X = 56 matches no product and gives "order", and Y = 5 gives the brand's
// picture.
TEST_F(TaskIconTest, TheSpriteStepNamesASpriteOrAPictureAndTintsAColourTag)
{
    // Kind 0 marks a picture to load and 1 is the default. A 1 does not prove that Image is a
    // sprite name, since the deal's path comes with it as well.
    struct Case {
        DB::TaskCode Type;
        Variables Of;
        OptionalText Image;
        int Kind = 1;
        Color Tint = Color::White;
    };
    // No text and an empty text are listed as different results: DesignProductBrand with Y = 4
    // expects none, Give with Y = 3 expects "".
    const OptionalText none;
    const std::string brand = "Images/2x/Brand/petal_small.png", category = "Images/2x/Category/category_6.png";
    // In S, "c" leads a colour tag and "f" a feature tag, with "a" or "o" between tags. Only c4
    // has a row added in SetUp: c9 still names "color_tag" but stays white, and c13 gives
    // "multi_color" instead. The maker's picture also differs by step, oak_small.png in the
    // picture step and oak.png here for PlaceFurnitureManufacturer.
    const Case cases[] = {
        {Give, {.Y = 1}, "coin"},
        {Give, {.Y = 2}, "gem"},
        {Give, {.Y = 3}, ""},
        {CleanUp, {.Y = 7}, ""},
        {DressMannequin, {.Y = 5}, brand, 0},
        {DesignProductBrand, {.Y = 4}, none},
        {DressupTag, {.S = "c4"}, "color_tag", 1, Color{0.25f, 0.5f, 0.75f, 1}},
        {DressupTag, {.S = "c13"}, "multi_color"},
        {DressupTag, {.S = "f12"}, ""},
        // Two tags are no single tag: the brand, or else the group.
        {DressupTag, {.S = "c3oc5"}, "fashion_group"},
        {DressupTag, {.Y = 5, .S = "c3ac5"}, brand, 0},
        // Empty pieces between separators do not count; a colour that does not read leaves the sprite white.
        {DressupTag, {.S = "c4ao"}, "color_tag", 1, Color{0.25f, 0.5f, 0.75f, 1}},
        {DressupTag, {.S = "c3c5"}, "color_tag"},
        {DesignProductCategory, {.Y = 6}, category, 0},
        {WearLookItemCategory, {.Y = 2}, none},
        {StockProductTag, {.S = "c4"}, "color_tag", 1, Color{0.25f, 0.5f, 0.75f, 1}},
        {StockProductTag, {.S = "c9"}, "color_tag"},
        {StockProductTag, {.Y = 6, .Z = 5}, brand, 0},
        {StockProductTag, {.Y = 6}, category, 0},
        {StockProductTag, {}, "fashion_group"},
        {PlaceFurnitureType, {.X = 3, .Y = 10}, none},
        {PlaceFurnitureType, {.Y = 7}, "Images/2x/Category/furniture_type_rack.png", 0},
        {PlaceFurnitureTag, {.Z = 8}, "Images/2x/Brand/oak.png", 0},
        {PlaceFurnitureTag, {}, "decor"},
        {PlaceFurnitureTag, {.Y = 9, .S = "c3oc5"}, none},
        {PlaceFurnitureTag, {.Y = 9}, "Images/2x/Category/furniture_type_floor.png", 0},
        {PlaceFurnitureManufacturer, {.Y = 8}, "Images/2x/Brand/oak.png", 0},
        // Only the maker's picture is one to load; a deal's thumbnail keeps the sprite kind.
        {PlaceFurnitureManufacturer, {.D = 9, .Y = 8}, "Images/2x/SpecialDeal/icon/9.png"},
        {EnterContest, {.X = 1}, "icon_fashion_contest"},
        {GetContestReward, {.X = 3}, "icon_makeup_contest"},
        {GetContestTopResult, {.X = 4}, "show"},
        {GetContestTopResult, {.X = 9}, ""},
        {GetContestReward, {.C = 21}, Data->GetYouCustomization(21)->GetThumbnail()},
        {BeatDailySalesRecord, {}, "icon_sales_task"},
        {UnlockBoutique, {}, "icon_map"},
        {VoteContest, {}, "btn_voting_white"},
        {AssistShopper, {}, none},
        {ReachLevel, {}, "icon_star"},
        {ExpandBoutique, {}, "furniture_type_expand"},
        {Snapshot, {.X = 3}, "boutique_icon_3"},
        {Snapshot, {.Z = 4}, Data->GetCharacterThumbnail(4), 0},
        {Snapshot, {}, "snap_icon"},
        {OrderProduct, {.X = 55}, Data->GetProduct(55)->GetThumbnail()},
        {OrderProduct, {.X = 56}, "order"},
        {OrderProduct, {.Y = 5}, brand, 0},
        {OrderProduct, {}, "order"},
        {TakePose, {.Y = 3}, Data->GetPose(3)->GetThumbnail()},
        {TakePose, {}, ""},
        {TakePose, {.X = 2}, "icon_boutique_contest"},
        {Text, {}, ""},
        {PlaceRandomFurniture, {}, ""},
    };
    for (const Case& test : cases) {
        const auto task = Task(test.Type, test.Of);
        // Black and -1 are expected by no case, so a call that leaves either output unwritten is
        // caught.
        Color tint = Color::Black;
        int kind = -1;
        const OptionalText image = Quests->GetTaskImageString(*task, tint, kind);
        const std::string name = task->TaskInfo->TaskType + " " + test.Image.OrEmpty();
        EXPECT_EQ(image, test.Image) << name;
        EXPECT_EQ(kind, test.Kind) << name;
        EXPECT_EQ(tint, test.Tint) << name;
    }
}

// Follows whole tasks through both steps. A name from the picture step is used as it is, a rule
// without a picture becomes "question_mark", and when no rule applied the sprite step decides.
TEST_F(TaskIconTest, TheRowShowsThePictureAQuestionMarkWhileItIsMissingOrTheSpriteOfTheTypeOrNone)
{
    // The picture of the thing asked for.
    const auto brand = TaskIcon::Of(*Task(StockProductBrand, {.Y = 5}), *Quests);
    EXPECT_EQ(brand.Name, "Images/2x/Brand/petal_small.png");
    EXPECT_FALSE(brand.IsSprite);
    // Not on the device yet.
    EXPECT_EQ(TaskIcon::Of(*Task(StockProductBrand, {.X = 55, .Y = 5}), *Quests).Name, "question_mark");
    // A kind of contest is a sprite, whichever step names it.
    const auto contest = TaskIcon::Of(*Task(TakePose, {.X = 2}), *Quests);
    EXPECT_EQ(contest.Name, "icon_boutique_contest");
    // The picture step already returns this name for TakePose with X = 2, so IsSprite cannot
    // simply mean that the sprite step answered.
    EXPECT_TRUE(contest.IsSprite);
    // A colour tag keeps its colour; everything else is left white here, for the row to tint by its name.
    EXPECT_EQ(TaskIcon::Of(*Task(DressupTag, {.S = "c4"}), *Quests).Tint, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(TaskIcon::Of(*Task(UnlockBoutique, {}), *Quests).Tint, Color::White);
    EXPECT_EQ(TaskIcon::Of(*Task(Give, {.Y = 2}), *Quests).Tint, Color::White);
    // The glyphs of the kinds of furniture and of the categories turn grey on the row; a brand's picture keeps its
    // own colours.
    const auto racks = TaskIcon::Of(*Task(PlaceFurnitureType, {.Y = 7}), *Quests);
    EXPECT_EQ(racks.Name, "Images/2x/Category/furniture_type_rack.png");
    EXPECT_FALSE(racks.IsSprite);
    EXPECT_EQ(racks.Tint, Color::White);
    // The grey is worked out from the name alone and is not part of the icon, whose Tint is still
    // white above. A caller that draws a picture has to ask PictureTint for it.
    EXPECT_EQ(TaskIcon::PictureTint(racks.Name), TaskIcon::Grey);
    EXPECT_EQ(TaskIcon::PictureTint(brand.Name), Color::White);
    // A feature tag's picture is a white glyph too, which the row's pale well would swallow.
    const auto feature = TaskIcon::Of(*Task(StockProductTag, {.C = 2, .S = "f12"}), *Quests);
    EXPECT_EQ(feature.Name, "Images/2x/FeatureTag/icon/12.png");
    EXPECT_EQ(TaskIcon::PictureTint(feature.Name), TaskIcon::Grey);
    // A type without an icon of its own shows none.
    const auto cleaning = TaskIcon::Of(*Task(CleanUp, {}), *Quests);
    EXPECT_TRUE(cleaning.Name.empty()) << cleaning.Name;
}

/// The shipped quests, over the shipped data.
class ShippedTaskIconTest : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
    }
};

TEST_F(ShippedTaskIconTest, EveryShippedTaskShowsASpriteOfTheAtlasOrAPictureThatIsThere)
{
    const auto quests = New<QuestService>(Data);
    const auto tasks = Data->Table<DB::Task>().ToList();
    // Without this an empty table would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(tasks.empty());
    for (const auto& row : tasks) {
        // The quest is a new empty one, so the task's own row has to be enough to choose the icon.
        const auto icon = TaskIcon::Of(*New<QoxaTask>(row, New<DB::Quest>(), nullptr), *quests);
        // A type without an icon of its own shows none, and its row no well.
        if (icon.Name.empty())
            continue;
        // IsSprite picks where to look: a sprite name must be found as artwork, a path must exist
        // as a file. The id in the message leads back to the row at fault.
        if (icon.IsSprite)
            EXPECT_TRUE(Ui::FindArtwork(icon.Name)) << row->TaskId << " " << icon.Name;
        else
            EXPECT_TRUE(Vessa::IO::FileRequestManager::Instance()->FileExists(icon.Name))
                << row->TaskId << " " << icon.Name;
    }
}
