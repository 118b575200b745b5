#include "data/boutique/Furniture.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/EngineTest.h"
#include "world/FurnitureService.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/ClearanceCheck.h"
#include "world/grid/OccupiedBrushSettings.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::FurnitureService;

/// A placed piece: its centre and size on the floor, and the squares where people stand to use it.
struct Placed {
    Vector3 Position, Size;
    std::vector<Vector3> Spots;
};

struct Layout {
    std::string Name;
    std::vector<Placed> Pieces;
    /// The new piece: its size, where its users stand from its centre, and where the camera looks.
    int SizeX, SizeZ;
    std::vector<Vector3> OwnSpots;
    Vector3 Target;
};

/// A boutique floor of 8 by 10 squares whose entrance is the square by the door, as the boutiques have it.
class ClearanceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Vessa::Simulation::GridSystem::ClearInstance();
    }

    void TearDown() override
    {
        Vessa::Simulation::GridSystem::ClearInstance();
        EngineTest::TearDown();
    }

    Handle<BaseGridSystem> Floor(const Layout& layout)
    {
        Vessa::Simulation::GridSystem::ClearInstance();
        const auto grid = Spawn(R"(<Object>
            <RectGrid renderTo="8, 0, 10"/><BaseGridSystem size="8, 0, 10" grid="."/>
            <Object id="OccupiedMatrix"><TileMatrix rows="8" columns="10"/></Object>
          </Object>)")
                              ->GetComponent<BaseGridSystem>();
        grid->SetUpLayers(Brushes);
        for (const Placed& piece : layout.Pieces)
            grid->AddOccupied(piece.Position, piece.Size, BaseGridSystem::OccupiedLayer, BaseGridSystem::Registered);
        return grid;
    }

    static std::vector<Vector3> SpotsOf(const Layout& layout)
    {
        std::vector<Vector3> spots;
        for (const Placed& piece : layout.Pieces)
            spots.insert(spots.end(), piece.Spots.begin(), piece.Spots.end());
        return spots;
    }

    static Ptr<DB::Furniture> Definition(const Layout& layout)
    {
        const auto furniture = New<DB::Furniture>();
        furniture->FurnitureName = layout.Name;
        furniture->SizeX = layout.SizeX;
        furniture->SizeZ = layout.SizeZ;
        furniture->OccupiedLayer = BaseGridSystem::OccupiedLayer;
        return furniture;
    }

    static Vector3 Scale(const Layout& layout, bool rotated)
    {
        return rotated ? Vector3{float(layout.SizeZ), 0, float(layout.SizeX)}
                       : Vector3{float(layout.SizeX), 0, float(layout.SizeZ)};
    }

    OccupiedBrushSettings Brushes;
    const Vector3 Entrance{3.5f, 0, 0.5f};
};

/// Squares on the floor: a row of pieces across the room at z = 2, but for a gap at x = 3.
std::vector<Placed> RowWithGap()
{
    return {{{1.5f, 0, 2.5f}, {3, 0, 1}, {}}, {{6, 0, 2.5f}, {4, 0, 1}, {}}};
}

TEST_F(ClearanceTest, ANewPieceLandsWhereItBlocksNobodyAndCanItselfBeReached)
{
    const std::vector<Vector3> inFront{{0, 0, 0.9f}};
    const std::vector<Layout> layouts{
        // The counter is served from behind and paid at from the front.
        {"table on the counter's back spot",
         {{{4, 0, 5.5f}, {2, 0, 1}, {{3.5f, 0, 4.5f}, {3.5f, 0, 6.5f}}}},
         1,
         1,
         {},
         {3.5f, 0, 4.5f}},
        {"rack on the counter's front spot",
         {{{4, 0, 5.5f}, {2, 0, 1}, {{3.5f, 0, 4.5f}, {3.5f, 0, 6.5f}}}},
         1,
         1,
         inFront,
         {3.5f, 0, 6.5f}},
        {"rack facing the back wall", {}, 1, 1, inFront, {4.5f, 0, 9.5f}},
        {"rack facing into a closed corner",
         {{{1.5f, 0, 6.5f}, {1, 0, 1}, {}}, {{0.5f, 0, 7.5f}, {1, 0, 1}, {}}},
         1,
         1,
         inFront,
         {0.5f, 0, 5.5f}},
        {"table in the only way through",
         [] {
             auto pieces = RowWithGap();
             pieces.push_back({{1.5f, 0, 5.5f}, {1, 0, 1}, {{1.5f, 0, 6.5f}}});
             return pieces;
         }(),
         1,
         1,
         {},
         {3.5f, 0, 2.5f}},
        {"turned counter that would wall off a rack",
         [] {
             auto pieces = RowWithGap();
             pieces.push_back({{5.5f, 0, 7.5f}, {1, 0, 1}, {{5.5f, 0, 8.5f}}});
             return pieces;
         }(),
         2,
         1,
         {{0, 0, -0.9f}, {0, 0, 0.85f}},
         {3, 0, 3.5f}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.Name);
        const auto grid = Floor(layout);
        const auto furniture = Definition(layout);
        const ClearanceCheck check(*grid, Entrance, SpotsOf(layout), layout.OwnSpots);

        const auto first = FurnitureService::SearchForEmptyLocations(layout.Target, furniture);
        ASSERT_TRUE(first.IsFree);
        EXPECT_FALSE(check.Accepts(first.GridPosition, Scale(layout, first.Rotated), first.Rotated))
            << "the first free place is a bad one";

        const auto found = FurnitureService::SearchForEmptyLocations(layout.Target, furniture, &check);
        ASSERT_TRUE(found.IsFree);
        EXPECT_TRUE(check.Accepts(found.GridPosition, Scale(layout, found.Rotated), found.Rotated));
        EXPECT_FALSE(grid->IsOccupied(found.GridPosition, Scale(layout, found.Rotated), 0));
        EXPECT_LE((found.GridPosition - layout.Target).Magnitude(), 4.f) << "still near where the camera looks";
    }
}

TEST_F(ClearanceTest, WhenNoPlaceKeepsEveryoneWithinReachTheFirstFreeOneIsTaken)
{
    // A piece across the door: nothing can be walked to, so no place passes.
    const Layout blocked{"rack",         {{{3.5f, 0, 0.5f}, {1, 0, 1}, {{3.5f, 0, 1.5f}}}}, 1, 1, {{0, 0, 0.9f}},
                         {4.5f, 0, 4.5f}};
    const auto grid = Floor(blocked);
    const ClearanceCheck check(*grid, Entrance, SpotsOf(blocked), blocked.OwnSpots);
    const auto furniture = Definition(blocked);
    const auto first = FurnitureService::SearchForEmptyLocations(blocked.Target, furniture);
    const auto found = FurnitureService::SearchForEmptyLocations(blocked.Target, furniture, &check);
    EXPECT_TRUE(found.IsFree);
    EXPECT_EQ(found.GridPosition, first.GridPosition);
    EXPECT_EQ(found.Rotated, first.Rotated);

    // Without an entrance its own spots need only be free, and the others' squares stay uncovered.
    const ClearanceCheck loose(*grid, std::nullopt, SpotsOf(blocked), blocked.OwnSpots);
    EXPECT_TRUE(loose.Accepts({4.5f, 0, 4.5f}, {1, 0, 1}, false));
    EXPECT_FALSE(loose.Accepts({3.5f, 0, 1.5f}, {1, 0, 1}, false)) << "the door piece's spot";
    EXPECT_FALSE(loose.Accepts({4.5f, 0, 9.5f}, {1, 0, 1}, false)) << "its spot lies beyond the wall";
    EXPECT_TRUE(loose.Accepts({4.5f, 0, 9.5f}, {1, 0, 1}, true)) << "turned, it faces along the wall";
}

TEST_F(ClearanceTest, ANewDisplayKeepsASquareFromTheOthersWhileTheFloorHasRoomAndStandsBesideThemWhenItHasNot)
{
    // A rack with its users in front, and a new one for the square right beside it, where the camera looks.
    const Layout layout{"rack beside a rack", {{{3.5f, 0, 5.5f}, {1, 0, 1}, {{3.5f, 0, 6.4f}}}}, 1, 1, {{0, 0, 0.9f}},
                        {4.5f, 0, 5.5f}};
    const auto grid = Floor(layout);
    ClearanceCheck check(*grid, Entrance, SpotsOf(layout), layout.OwnSpots);
    check.KeepApartFrom({{{3.5f, 0, 5.5f}, {1, 0, 1}}});
    EXPECT_FALSE(check.KeepsApart({4.5f, 0, 5.5f}, {1, 0, 1})) << "side by side";
    EXPECT_FALSE(check.KeepsApart({4.5f, 0, 6.5f}, {1, 0, 1})) << "corner to corner";
    EXPECT_TRUE(check.KeepsApart({5.5f, 0, 5.5f}, {1, 0, 1}));

    const auto found = FurnitureService::SearchForEmptyLocations(layout.Target, Definition(layout), &check);
    ASSERT_TRUE(found.IsFree);
    EXPECT_TRUE(check.KeepsApart(found.GridPosition, Scale(layout, found.Rotated)));
    EXPECT_LE((found.GridPosition - layout.Target).Magnitude(), 2.5f) << "still near where the camera looks";

    // With every square a square away from it taken, the gap gives way.
    grid->AddOccupied({4, 0, 5}, {8, 0, 10}, BaseGridSystem::OccupiedLayer, BaseGridSystem::Registered);
    const auto free = Vector3{4.5f, 0, 5.5f};
    grid->SubtractOccupied(free, {1, 0, 1}, BaseGridSystem::OccupiedLayer, BaseGridSystem::Registered);
    ClearanceCheck crowded(*grid, std::nullopt, {}, {});
    crowded.KeepApartFrom({{{3.5f, 0, 5.5f}, {1, 0, 1}}});
    const auto beside = FurnitureService::SearchForEmptyLocations(free, Definition(layout), &crowded);
    EXPECT_TRUE(beside.IsFree);
    EXPECT_EQ(beside.GridPosition, free);
}

}

namespace {

// A round table is used from all four sides. Against a wall, or beside another piece, the sides it has there go unused;
// but it must not close in a side on free floor, as it did between the fitting room and a mirror in the back corner,
// where a member of staff who stocked it from there stood walled in.
TEST_F(ClearanceTest, ATableClosesInNoneOfItsOwnSidesAndUsesThoseOnFreeFloor)
{
    Layout layout{"table",
                  {{{1.5f, 0, 7.5f}, {3, 0, 3}, {}},
                   {{0.5f, 0, 9.5f}, {1, 0, 1}, {}},
                   {{4.5f, 0, 5.5f}, {1, 0, 1}, {}},
                   {{6.5f, 0, 5.5f}, {1, 0, 1}, {}},
                   {{5.5f, 0, 4.5f}, {1, 0, 1}, {}},
                   {{5.5f, 0, 6.5f}, {1, 0, 1}, {}}},
                  1,
                  1,
                  {{0, 0, 0.9f}, {0.9f, 0, 0}, {0, 0, -0.9f}, {-0.9f, 0, 0}},
                  {2.5f, 0, 9.5f}};
    const auto grid = Floor(layout);
    const ClearanceCheck check(*grid, Entrance, SpotsOf(layout), layout.OwnSpots);
    const std::pair<Vector3, bool> cases[] = {
        {{2.5f, 0, 9.5f}, false}, // its side between the mirror and the fitting room is closed in
        {{5.5f, 0, 9.5f}, true}, // its back is against the wall
        {{3.5f, 0, 8.5f}, true}, // one side against the fitting room
        {{5.5f, 0, 5.5f}, false}, // every side on another piece
    };
    for (const auto& [place, accepted] : cases)
        EXPECT_EQ(check.Accepts(place, {1, 0, 1}, false), accepted) << place.ToString();

    const auto found = FurnitureService::SearchForEmptyLocations(layout.Target, Definition(layout), &check);
    ASSERT_TRUE(found.IsFree);
    EXPECT_TRUE(check.Accepts(found.GridPosition, {1, 0, 1}, false)) << found.GridPosition.ToString();
}

}
