/*
 * Checks that an outfit written as text reads back with the same items, pose, expression and user,
 * and that malformed texts are refused. Write turns catalogue objects into asset and animation
 * ids, and Read looks them up again in the same fixture data. Handwritten texts cover key order
 * and oversized numbers.
 */
#include "features/dressup/OutfitText.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "menu/MainMenuViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "support/game/PlayerDataTest.h"

namespace {

class OutfitTextTest : public StarterDataTest {
protected:
    Ptr<DB::Item> ItemWith(int asset3D)
    {
        return FirstOrDefault(Data->ItemList().Values(),
                              [&](const auto& item) { return item->AppLibrary3DAssetId == asset3D; });
    }

    // True picks a look, false a packaged item. The id must be above zero because it is what the
    // text carries.
    Ptr<DB::Item> FirstOf(bool json)
    {
        return FirstOrDefault(Data->ItemList().Values(), [&](const Ptr<DB::Item>& item) {
            return json ? item->IsJsonAsset() && item->AppLibraryJsonAssetId > 0
                        : item->IsVornAsset() && item->AppLibrary3DAssetId > 0;
        });
    }
};

}

TEST_F(OutfitTextTest, AnOutfitComesBackAsItWasWorn)
{
    const auto garment = FirstOf(false);
    const auto look = FirstOf(true);
    ASSERT_TRUE(garment && look);
    const auto pose = Data->PoseDict().Values().at(1);
    const auto expression = Data->ExpressionDict().Values().at(0);

    // Passing the look first gives the order check below its point, as Read has to return the
    // garment ahead of it.
    const std::string text = OutfitText::Write(*Data, {look, garment}, pose, expression, "4711");
    EXPECT_TRUE(text.starts_with(R"({"json":[)")) << text;
    // The text stores animation ids, not PoseId or ExpressionId, so Read must translate them back.
    EXPECT_NE(text.find(fmt::format(R"("pose":{},"expression":{},"user_id":4711,"gem":)", pose->BodyAnimationAssetId,
                                    expression->FaceAnimationAssetId)),
              std::string::npos)
        << text;

    const auto outfit = OutfitText::Read(*Data, text);
    ASSERT_TRUE(outfit);
    // Packaged items come first, whatever the order of wearing.
    EXPECT_EQ(outfit->Items, (Korrin::Services::ItemList{garment, look}));
    EXPECT_EQ(outfit->PoseId, pose->PoseId);
    EXPECT_EQ(outfit->ExpressionId, expression->ExpressionId);
    EXPECT_EQ(outfit->UserId, "4711");

    // Null pose and expression come back as -1, and a user id that is not a number comes back
    // empty.
    const auto bare = OutfitText::Read(*Data, OutfitText::Write(*Data, {garment}, nullptr, nullptr, "UserId"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Items, (Korrin::Services::ItemList{garment}));
    EXPECT_EQ(bare->PoseId, -1);
    EXPECT_EQ(bare->ExpressionId, -1);
    EXPECT_EQ(bare->UserId, "");
}

TEST_F(OutfitTextTest, TheTotalsAreNeverReadAsItems)
{
    const auto dress = ItemWith(801);
    // This item must exist: if 20101 named nothing, a reader that ran on into the totals would
    // still return just the dress and pass.
    const auto other = ItemWith(20101);
    ASSERT_TRUE(dress && other);
    // Without pose, expression and user id the package list runs into the totals, which here name another item.
    const auto outfit = OutfitText::Read(*Data, R"({"json":[],"vorn":[Dresses_801],"gem":20101,"coin":20101})");
    ASSERT_TRUE(outfit);
    EXPECT_EQ(outfit->Items, (Korrin::Services::ItemList{dress}));
}

TEST_F(OutfitTextTest, ABrokenTextIsRefusedAndAnEmptyOneIsEmpty)
{
    // In turn: a plain word, no json list, no vorn list, no opening brace, and coin ahead of gem,
    // so key order counts.
    for (const char* broken :
         {"hello", R"({"vorn":[801]})", R"({"json":[],"gem":1,"coin":2})", R"("json":[],"vorn":[801],"gem":0,"coin":0)",
          R"({"json":[],"vorn":[801],"coin":0,"gem":0})"})
        EXPECT_FALSE(OutfitText::Read(*Data, broken)) << broken;

    const auto empty = OutfitText::Read(*Data, "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Items.empty());
    EXPECT_EQ(empty->PoseId, -1);

    // A number beyond 32 bits names nothing.
    const auto huge =
        OutfitText::Read(*Data, R"({"json":[],"vorn":[99999999999],"pose":99999999999,"gem":0,"coin":0})");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(huge->Items.empty());
    // Zero, not -1: the pose key was present but its number did not fit, whereas -1 means the text
    // gave no pose.
    EXPECT_EQ(huge->PoseId, 0);
}

// The developer panel's sample outfit, which its fake contest entries and "wear meta Items" use: three looks and one
// worn item of each packaged category, every one of them an item of the shipped data.
TEST_F(OutfitTextTest, TheDeveloperPanelsSampleNamesShippedItems)
{
    const auto outfit = OutfitText::Read(*Data, MainMenuViewModel::DevPanelFields{}._ContestMeta);
    ASSERT_TRUE(outfit);
    EXPECT_EQ(std::ranges::count_if(outfit->Items, [](const auto& item) { return item->IsJsonAsset(); }), 3);
    // An id that names nothing leaves no entry, as with the huge one above, so an unknown id in
    // the sample lowers a count.
    EXPECT_EQ(std::ranges::count_if(outfit->Items, [](const auto& item) { return item->IsVornAsset(); }), 17);
    EXPECT_EQ(outfit->PoseId, 697) << "no shipped pose has that animation, so the number stays";
    EXPECT_EQ(outfit->UserId, "10000001");
}
