/*
 * Pins the edges of number conversion, seeded random draws and the collection helpers.
 */
#include "runtime/Numbers.h"
#include "runtime/Collections.h"
#include "runtime/Random.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Numbers, ConversionsSaturate)
{
    EXPECT_EQ(Truncate(-6.2e10), INT_MIN);
    // This is 2^31, one more than an int can hold; out of range gives the nearest limit.
    EXPECT_EQ(Truncate(2147483648.f), INT_MAX);
    EXPECT_EQ(Truncate(std::nanf("")), 0);
    EXPECT_EQ(RoundToEven(2.5f), 2);
    EXPECT_EQ(RoundAway(-2.5), -3);
    EXPECT_EQ(Saturate<uint8_t>(-4), 0);
}

TEST(Random, SeedsRepeatAndNeighboursDiffer)
{
    std::set<int> firstDraws;
    for (int seed = 0; seed < 100; ++seed) {
        EXPECT_EQ(Random(seed).Next(), Random(seed).Next());
        // The upper bound is left out, so 3 must not turn up among the draws.
        firstDraws.insert(Random(seed).Next(-2, 3));
    }
    EXPECT_THAT(firstDraws, ElementsAre(-2, -1, 0, 1, 2));
    EXPECT_EQ(Random(1).Next(4, 4), 4);
}

TEST(Collections, SortsStablyBySeveralKeys)
{
    struct Row {
        bool Locked;
        int Price;
        char Name;
    };
    const std::vector<Row> rows{{true, 9, 'a'}, {false, 1, 'b'}, {false, 5, 'c'}, {false, 1, 'd'}};
    // False sorts before true, and b stays ahead of d, as both cost 1.
    EXPECT_THAT(Mapped(SortedBy(rows, &Row::Locked, Descending(&Row::Price)), &Row::Name),
                ElementsAre('c', 'b', 'd', 'a'));
    EXPECT_THAT(Mapped(Distinct(rows, &Row::Price), &Row::Name), ElementsAre('a', 'b', 'c'));
}
