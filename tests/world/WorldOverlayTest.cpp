#include "world/overlays/WorldOverlay.h"

#include <gtest/gtest.h>

// The room's quick look at the edges decides only what lies apart: rects that touch, lie beside or over one another,
// or share one span alone, measure what their intersection does, whichever way round they are asked.
TEST(WorldOverlayTest, TheSharedAreaOfTwoRectsIsWhatTheyBothCover)
{
    const Rect bubble{100, 100, 40, 20};
    const struct {
        const char* Case;
        Rect Other;
        float Area;
    } cases[] = {
        {"far to the right", {300, 100, 40, 20}, 0},
        {"touching its right edge", {140, 100, 40, 20}, 0},
        {"touching its left edge", {60, 90, 40, 40}, 0},
        {"touching its top edge", {100, 120, 40, 20}, 0},
        {"touching its bottom edge", {90, 80, 60, 20}, 0},
        {"touching a corner", {140, 120, 10, 10}, 0},
        {"beside it in x, apart in y", {110, 200, 10, 10}, 0},
        {"beside it in y, apart in x", {0, 105, 10, 10}, 0},
        {"over its right half", {120, 90, 100, 100}, 20 * 20},
        {"a sliver at its bottom", {0, 99, 500, 2}, 40 * 1},
        {"inside it", {110, 105, 10, 5}, 10 * 5},
        {"around it", {0, 0, 500, 500}, 40 * 20},
        {"the same", bubble, 40 * 20},
        {"no width, inside it", {120, 105, 0, 10}, 0},
    };
    for (const auto& [name, other, area] : cases) {
        EXPECT_FLOAT_EQ(WorldOverlay::Room::SharedArea(bubble, other), area) << name;
        EXPECT_FLOAT_EQ(WorldOverlay::Room::SharedArea(other, bubble), area) << name << ", asked the other way";
    }
}
