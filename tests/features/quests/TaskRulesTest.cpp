#include "features/quests/TaskRules.h"

#include "data/boutique/Furniture.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/Contest.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "support/game/PlayerDataTest.h"

#include <array>

namespace {

using TaskRules::Variables;
using enum DB::TaskCode;

constexpr int Rack = 1;
constexpr int Bag = 6;

/// Two mannequins and a rack in the boutique; the first mannequin wears items 101 and 102, the second 103, and the
/// rack holds 101 as well. Items 101 and 103 are of brand 5, 104 is a bag of brand 5, and products 7 and 8 sell
/// items 101 and 104.
class TaskRulesTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (const auto [furniture, type] :
             {std::pair(1, TaskRules::MannequinType), {2, TaskRules::MannequinType}, {3, Rack}})
            Add<DB::Furniture>([&](auto& row) { row.FurnitureId = furniture, row.FurnitureTypeId = type; });
        for (const auto [item, brand, category] : {std::tuple(101, 5, 1), {102, 6, 1}, {103, 5, 2}, {104, 5, Bag}})
            Add<DB::Item>([&](auto& row) { row.ItemId = item, row.BrandId = brand, row.CategoryId = category; });
        for (const auto [product, item, category] : {std::tuple(7, 101, 1), {8, 104, Bag}})
            Add<DB::Product>([&](auto& row) {
                row.ProductId = product, row.ItemId = item, row.BrandId = 5, row.CategoryId = category;
            });
        StartPlayer();
        for (const int piece : {1, 2, 3})
            Add<DB::UserFurniture>(
                [&](auto& row) { row.UserFurnitureId = piece, row.FurnitureId = piece, row.UserBoutiqueId = 1; });
        for (const auto [piece, item] : {std::pair(1, 101), {1, 102}, {2, 103}, {3, 101}})
            Add<DB::UserMannequinWornItem>([&](auto& row) { row.UserFurnitureId = piece, row.ItemId = item; });
    }
};

}

TEST_F(TaskRulesTest, AMannequinTaskCountsWhatItsMannequinsWear)
{
    const struct {
        Variables Task;
        int BoutiqueId;
        int Expected;
    } cases[] = {
        {{}, 0, 3}, // any mannequin; the rack's item is not worn by one
        {{.Z = 1}, 0, 2}, // one piece
        {{.Z = 3}, 0, 1}, // a piece that the task names counts whatever its type
        {{.Z = -1}, 0, 0}, // no piece at all
        {{.Y = 5}, 0, 2}, // by brand
        {{.X = 7}, 0, 1}, // by the product's item
        {{.X = 99}, 0, 0}, // a product that the game lacks counts nothing
        {{}, 1, 3}, // the player's boutique
        {{}, 77, 0}, // a boutique that the player lacks
    };
    for (const auto& [task, boutique, expected] : cases)
        EXPECT_EQ(TaskRules::CountMannequin(*Data, task, boutique, {}), expected)
            << "X " << task.X << ", Y " << task.Y << ", Z " << task.Z << ", boutique " << boutique;
}

// The player's row of a boutique is numbered in the order bought; a piece names its boutique by the boutique's id.
TEST_F(TaskRulesTest, AMannequinTaskFindsTheBoutiqueByItsOwnId)
{
    const auto owned = Add<DB::UserBoutique>([](auto& row) { row.BoutiqueId = 3; });
    Data->UserBoutiqueList().push_back(owned);
    ASSERT_NE(owned->UserBoutiqueId, 3);
    Add<DB::UserFurniture>([](auto& row) { row.UserFurnitureId = 4, row.FurnitureId = 1, row.UserBoutiqueId = 3; });
    Add<DB::UserMannequinWornItem>([](auto& row) { row.UserFurnitureId = 4, row.ItemId = 103; });
    EXPECT_EQ(TaskRules::CountMannequin(*Data, {}, 3, {}), 1);
    EXPECT_EQ(TaskRules::CountMannequinAtStart(*Data, {}, 3), 1);
    EXPECT_EQ(TaskRules::CountMannequin(*Data, {}, 1, {}), 3) << "the first boutique keeps its own";
}

// A new mannequin task starts from one filter of its own: the brand of the item's product, else the collection,
// else the deal, else the product's item; one that names no product counts every item worn, a product below 1 too.
TEST_F(TaskRulesTest, ANewMannequinTaskStartsFromWhatItsMannequinsWear)
{
    const struct {
        Variables Task;
        int Expected;
    } cases[] = {
        {{}, 3},
        {{.X = -1}, 3}, // no product
        {{.X = -1, .Z = 1}, 2},
        {{.Z = -1}, 0},
        {{.Y = 5}, 1}, // 103 is of brand 5 but no product sells it
        {{.Y = 5, .C = 9}, 1}, // the brand alone
        {{.C = 9}, 0},
        {{.X = 7}, 1},
        {{.X = 99}, 0},
    };
    for (const auto& [task, expected] : cases)
        EXPECT_EQ(TaskRules::CountMannequinAtStart(*Data, task, 1), expected)
            << "X " << task.X << ", Y " << task.Y << ", C " << task.C << ", Z " << task.Z;
}

TEST_F(TaskRulesTest, ADressupTaskCountsWornItemsAndATagTaskLeavesBagsOut)
{
    const RowList<DB::Item> worn{Data->GetItem(101), Data->GetItem(102), Data->GetItem(104)};
    EXPECT_EQ(TaskRules::CountDressup(*Data, DressupBrand, {.Y = 5}, worn), 2) << "both products are of brand 5";
    EXPECT_EQ(TaskRules::CountDressup(*Data, DressupTag, {.Y = 5}, worn), 1) << "the bag is left out";
    EXPECT_EQ(TaskRules::CountDressup(*Data, DressupCategory, {.Y = 1}, worn), 2) << "102 has no product";
    EXPECT_EQ(TaskRules::CountDressup(*Data, DressupCategory, {}, worn), 3);
    EXPECT_EQ(TaskRules::CountDressup(*Data, PlaceFurnitureType, {}, worn), 0) << "no dress-up task";
}

// A contest task names the contest's kind by number; a kind that it does not know counts no contest.
TEST(TaskRules, AContestTaskCountsTheContestsOfTheKindItNames)
{
    const std::pair<const char*, std::array<bool, 6>> cases[] = {
        // For the kinds 0 (any) to 5 (none known).
        {"sn_fashion", {true, true, false, false, false, false}},
        {"sn_boutique", {true, false, true, false, false, false}},
        {"sn_makeup", {true, false, false, true, false, false}},
        {"sn_daily", {true, false, false, false, true, false}},
        {"sn_client", {true, false, false, false, false, false}},
    };
    for (const auto& [type, matches] : cases) {
        DB::Contest contest;
        contest.ContestType = type;
        for (int kind = 0; kind < static_cast<int>(matches.size()); ++kind)
            EXPECT_EQ(TaskRules::ContestKindMatches(kind, contest), matches.at(kind)) << type << " of kind " << kind;
    }
}
