/*
 * Checks the tag that the generator names for the stock on sale and the score it gives it. The
 * expected result is worked out by replaying the shared generator's draws on a copy.
 */
#include "WorldTest.h"
#include "data/catalogue/StyleTag.h"
#include "player/AssetTagListGenerator.h"
#include "runtime/Random.h"

#include <set>

namespace {

using StyleTags = WorldTest;

}

TEST_F(StyleTags, TheStockOnSaleNamesOneTagScoredByItsAverageOverAllFurniture)
{
    // Pieces 1 and 2 share product 500, so its tags count twice; the third only enlarges the
    // divisor.
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 1, 500, 12);
    AddPiece(3, 6);
    for (const auto& [id, name, score] : {std::tuple(1, "cute", 9), {2, "chic", 30}})
        Add<DB::StyleTag>([&](auto& tag) {
            tag.StyleTagId = id, tag.ObjectType = "product", tag.ObjectId = 500, tag.TagName = name, tag.Score = score;
        });
    Start();
    Load();

    // Over three pieces: cute 18 / 3 = 6 and chic 60 / 3 = 20, each moved by -3 to 2.
    std::set<std::string> named;
    for (int seed = 47420; seed < 47460; ++seed) {
        // Seeding comes before the copy, so the copy and the code under test draw the same
        // numbers.
        Random::Shared().Seed(seed);
        // Each tag draws its score in the order first met, and then one of them is picked.
        Random draws = Random::Shared();
        const int cute = draws.Next(-3, 3) + 6;
        const int chic = draws.Next(-3, 3) + 20;
        const bool isChic = draws.Next(2) == 1;

        const auto tags = AssetTagListGenerator::GenerateAssetTagList(*Data);
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags.at(0)->TagName, isChic ? "chic" : "cute") << seed;
        EXPECT_EQ(tags.at(0)->Score, isChic ? chic : cute) << seed;
        named.insert(tags.at(0)->TagName);
    }
    // Both tags must turn up among the forty seeds.
    EXPECT_EQ(named.size(), 2u);
}

TEST_F(StyleTags, NoStockOnSaleNamesNoTag)
{
    AddPiece(1, 1);
    Start();
    Load();
    EXPECT_TRUE(AssetTagListGenerator::GenerateAssetTagList(*Data).empty());
}
