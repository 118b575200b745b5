#include "data/TagExpression.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/// An element with colour tags 1, 12 and 0 and feature tags 7 and 9.
class Tagged : public IAssetTag {
public:
    int GetMetaCategoryId() const override { return 0; }
    ColorTagIds GetColorTagIds() const override { return {1, 12, 0}; }
    FeatureTagIds GetFeatureTagIds() const override { return {7, 0, 0, 0, 0, 9}; }
    int GetBrandId() const override { return 0; }
    int GetCollectionId() const override { return 0; }
    int GetDealId() const override { return 0; }
    int GetSpecificId() const override { return 0; }
    int GetTypeId() const override { return 0; }
};

}

// An alternative's id is the first piece that reads as a whole number when it is cut at its letter; c wins over f.
TEST(TagExpression, AnAlternativeIsCutAtItsLetter)
{
    using Kind = TagExpression::Tag::Kind;
    struct Case {
        const char* text;
        Kind kind;
        int id;
    };
    for (const auto& [text, kind, id] : {
             Case{"c12", Kind::Colour, 12},
             {"12c", Kind::Colour, 12},
             {"c1c2", Kind::Colour, 1},
             {"cc3", Kind::Colour, 3},
             {"x5c", Kind::Unknown, 0},
             {"f7", Kind::Feature, 7},
             {"7f", Kind::Feature, 7},
             {"f9f1", Kind::Feature, 9},
             {"cf7", Kind::Unknown, 0},
             {"7fc", Kind::Unknown, 0},
             {"c7f", Kind::Unknown, 0},
             {"f12c", Kind::Unknown, 0},
             {"12", Kind::Unknown, 0},
             {"c", Kind::Unknown, 0},
         }) {
        const auto tag = TagExpression(text).Single();
        ASSERT_TRUE(tag) << text;
        EXPECT_EQ(tag->Of, kind) << text;
        EXPECT_EQ(tag->Id, id) << text;
    }
}

// The tags that quests and the season write, as an element with colours 1 and 12 and features 7 and 9 meets them.
TEST(TagExpression, GroupsAskForAllAndAlternativesForOne)
{
    const Tagged element;
    for (const auto& [text, matches] : {
             std::pair{"c1oc7", true},
             {"c3oc14", false},
             {"c5oc15", false},
             {"c7", false},
             {"f7", true},
             {"f9", true},
             {"f3", false},
             {"c3oc12af9", true},
             {"c3oc12af5", false},
             {"c1c2", true},
             {"2c1", false},
             {"cf7", false},
             {"c12f", false},
             {"7f", true},
             {"a", true},
             {"oao", true},
             {"0", true},
             {"", true},
         })
        EXPECT_EQ(TagExpression(text).Matches(element), matches) << text;
}
