/*
 * Holds the furniture kind table against the three enumerations that it joins: furniture type ids,
 * stagepiece tags and transaction sub-sub-types. The tests walk each enumeration as well as the
 * table, so a member without its row, or two rows that claim the same name, tag or sub-sub-type,
 * fails here. Another test pins which kinds have no tag or no sub-sub-type. The last one compares
 * the table with the statistics, which look the sub-sub-type up by the row's name. No state is
 * shared between the tests, so their order is free.
 */
#include "world/FurnitureKinds.h"
#include "runtime/Error.h"
#include "services/analytics/StatisticsService.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Korrin::Services::StatisticsService;
using Korrin::Services::TransactionSubSubType;

TEST(FurnitureKindsTest, EveryFurnitureTypeHasOneRowThatFindsItEachWay)
{
    const auto members = EnumMembers<FurnitureTypeIds>();
    // Equal counts matter beside the loop: every member finds a row of its own type below, so with
    // the same number of rows none is left over as a duplicate or a stray.
    ASSERT_EQ(FurnitureKinds().size(), members.size());
    std::set<std::string_view> names;
    for (FurnitureTypeIds type : members) {
        const FurnitureKind* kind = FurnitureKindOf(type);
        ASSERT_NE(kind, nullptr) << EnumName(type);
        EXPECT_EQ(kind->Type, type);
        // Pointers are compared, not contents, so the search by name must end at the very row that
        // the search by type found.
        EXPECT_EQ(FurnitureKindNamed(kind->Name), kind) << kind->Name;
        EXPECT_TRUE(names.insert(kind->Name).second) << "two kinds named " << kind->Name;
        // A row has a tag name exactly when it has a tag. Untagged rows skip the search by tag,
        // because several rows share none and it leads to no row.
        EXPECT_EQ(kind->Tag == TalikoStagepieceTag::none, kind->TagName.empty()) << kind->Name;
        if (kind->Tag != TalikoStagepieceTag::none) {
            EXPECT_EQ(FurnitureKindOf(kind->Tag), kind) << kind->Name;
            EXPECT_EQ(StagepieceTagOf(type), kind->Tag);
        }
        EXPECT_EQ(TransactionSubSubTypeOf(type), kind->SubSubType);
    }
    // The two probes fit ids that run without a gap from -1: with N members the last would be N -
    // 2, so N - 1 is the first value past the end and -2 the first before the start.
    EXPECT_EQ(FurnitureKindOf(static_cast<FurnitureTypeIds>(-2)), nullptr);
    EXPECT_EQ(FurnitureKindOf(static_cast<FurnitureTypeIds>(members.size() - 1)), nullptr);
    EXPECT_EQ(FurnitureKindNamed("display_lipstick"), nullptr) << "the rows know it as display_lip_mascara";
    EXPECT_EQ(TransactionSubSubTypeOf(static_cast<FurnitureTypeIds>(99)), TransactionSubSubType::none);
}

TEST(FurnitureKindsTest, EveryTagAndFurnitureSubSubTypeBelongsToExactlyOneKind)
{
    // The templates store the tags by these names, in the order of the tags.
    const char* stored[] = {"none",
                            "rack",
                            "table",
                            "fitting_room",
                            "chair",
                            "mirror",
                            "register",
                            "deco",
                            "rug",
                            "floor_tile",
                            "wallpaper",
                            "mannequin",
                            "picture_frame",
                            "wall_picture",
                            "podium",
                            "display_lip_mascara",
                            "display_liners",
                            "display_face",
                            "display_eyeshadows",
                            "display_care",
                            "display_nail",
                            "display_combo",
                            "display_shoes",
                            "display_hosiery",
                            "display_belt",
                            "display_bras_panties",
                            "divider",
                            "wallstickers",
                            "vanity",
                            "display_magazine"};
    // The tags count from 0, so display_magazine at 29 needs 30 names. A tag inserted before it
    // without a name here stops the test before the loop pairs names with the wrong tags.
    ASSERT_EQ(std::size(stored), static_cast<std::size_t>(TalikoStagepieceTag::display_magazine) + 1);
    // The position in the array is the tag's numeric value: index 6 must be the tag that is stored
    // as "register". Reordering the enumeration therefore fails even if no name changes.
    for (std::size_t index = 0; index < std::size(stored); ++index) {
        const auto tag = TalikoStagepieceTag(index);
        EXPECT_EQ(TagName(tag), stored[index]);
        EXPECT_EQ(TagNamed(stored[index]), tag);
        if (tag == TalikoStagepieceTag::none)
            continue;
        const FurnitureKind* kind = FurnitureKindOf(tag);
        ASSERT_NE(kind, nullptr) << stored[index];
        EXPECT_EQ(kind->TagName, stored[index]);
    }
    EXPECT_EQ(FurnitureKindOf(TalikoStagepieceTag::none), nullptr);
    // A name that belongs to no tag throws instead of turning into none, so a misspelt name cannot
    // pass for an untagged piece.
    EXPECT_THROW(TagNamed(""), KeyError);
    EXPECT_THROW(TagNamed("trophy"), KeyError) << "no piece is tagged a trophy";

    std::map<TransactionSubSubType, int> kindsOf;
    for (const FurnitureKind& kind : FurnitureKinds())
        if (kind.SubSubType != TransactionSubSubType::none)
            ++kindsOf[kind.SubSubType];
    // Looking a missing type up in the map adds it with a count of 0, so a type that no kind
    // claims compares as 0. The furniture range relies on the order of the enumeration, and rug
    // lies outside it and is named by itself.
    for (TransactionSubSubType type : EnumMembers<TransactionSubSubType>()) {
        const bool furniture =
            (type >= TransactionSubSubType::rack && type <= TransactionSubSubType::champagne_stand) ||
            type == TransactionSubSubType::rug;
        EXPECT_EQ(kindsOf[type], furniture ? 1 : 0) << EnumName(type);
    }
}

TEST(FurnitureKindsTest, KindsMissingFromAnEnumerationMapToItsNone)
{
    // Tagged and Counted are separate because a kind can be in one enumeration and not in the
    // other: display_necklace has a sub-sub-type but no tag, trophy has neither and podium has
    // both.
    struct Case {
        FurnitureTypeIds Type;
        bool Tagged;
        bool Counted;
    };
    using enum FurnitureTypeIds;
    for (const Case& c :
         {Case{expand_boutique, false, false}, Case{all_furniture, false, false}, Case{trophy, false, false},
          Case{display, false, false}, Case{display_necklace, false, true}, Case{display_bracelet, false, true},
          Case{display_gloves, false, true}, Case{model_show, false, true}, Case{champagne_stand, false, true},
          Case{podium, true, true}, Case{register_, true, true}, Case{display_magazine, true, true}}) {
        EXPECT_EQ(StagepieceTagOf(c.Type) != TalikoStagepieceTag::none, c.Tagged) << EnumName(c.Type);
        EXPECT_EQ(TransactionSubSubTypeOf(c.Type) != TransactionSubSubType::none, c.Counted) << EnumName(c.Type);
    }
}

// The early unlock of a piece logs the sub-sub-type that the statistics find by the name in the furniture rows;
// the table agrees with it for every kind, so the events carry what they carried before.
TEST(FurnitureKindsTest, TheStatisticsFindTheTablesSubSubTypeByTheRowsName)
{
    for (const FurnitureKind& kind : FurnitureKinds()) {
        // The rows call the magazine stands "magazines", a name that the statistics do not know.
        const auto expected =
            kind.Type == FurnitureTypeIds::display_magazine ? TransactionSubSubType::none : kind.SubSubType;
        EXPECT_EQ(StatisticsService::GetTransactionSubSubTypeByFurnitureType(kind.Name), expected) << kind.Name;
    }
    // The furniture type ids' own spellings are not the rows' names, and stay unknown to the statistics.
    for (const char* name :
         {"display_lipstick", "display_eyeshadow", "display_hosieries", "display_brapanties", "display_necklace"})
        EXPECT_EQ(StatisticsService::GetTransactionSubSubTypeByFurnitureType(name), TransactionSubSubType::none)
            << name;
}

}
