#include "data/boutique/Furniture.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/Random.h"
#include "support/engine/EngineTest.h"
#include "world/FurnitureService.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/CharacterAIException.h"
#include "world/grid/OccupancyFootprint.h"
#include "world/grid/OccupiedBrushSettings.h"

#include <gtest/gtest.h>

namespace {

using Grid = BaseGridSystem;

/// A boutique floor of 8 by 10 squares with every layer set up, as the boutique's loading leaves it.
class GridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Vessa::Simulation::GridSystem::ClearInstance();
        Floor = MakeGrid();
    }

    void TearDown() override
    {
        Vessa::Simulation::GridSystem::ClearInstance();
        EngineTest::TearDown();
    }

    Handle<Grid> MakeGrid()
    {
        Vessa::Simulation::GridSystem::ClearInstance();
        const auto object = Spawn(R"(<Object>
            <RectGrid renderTo="8, 0, 10"/><BaseGridSystem size="8, 0, 10" grid="."/>
            <Object id="OccupiedMatrix"><TileMatrix rows="8" columns="10"/></Object>
          </Object>)");
        const auto grid = object->GetComponent<Grid>();
        grid->SetUpLayers(Brushes);
        return grid;
    }

    /// Every count of every layer, for comparing two grids.
    static std::vector<int> Counts(const Grid& grid)
    {
        std::vector<int> counts;
        for (const int layer : {0, 1, 2, 3, 4, 11})
            for (int x = 0; x < 8; ++x)
                for (int z = 0; z < 10; ++z)
                    counts.push_back(grid.GetCount(x, z, layer));
        return counts;
    }

    OccupiedBrushSettings Brushes;
    Handle<Grid> Floor;
};

TEST_F(GridTest, AnEditedPieceDoesNotBlockItselfAndAFreePodiumTopTakesWhatStandsOnIt)
{
    struct Case {
        int Layer, Count;
        bool Solid;
    };
    for (const Case& c : std::vector<Case>{{0, 0, false}, {0, 1, false}, {0, 2, true},  {0, 3, true},  {1, 1, false},
                                           {1, 2, true},  {4, 1, false}, {4, 2, true},  {11, 2, true}, {2, 1, false},
                                           {2, 2, true},  {2, 3, true},  {2, 4, false}, {2, 5, false}, {2, 6, true},
                                           {3, 4, false}, {3, 5, false}, {3, 6, true},  {3, 7, true},  {3, 40, true}})
        EXPECT_EQ(Grid::IsSolidCount(c.Layer, c.Count), c.Solid) << "layer " << c.Layer << " count " << c.Count;

    // A rack being edited over its own squares fits; over a placed one it does not.
    const auto rack = OccupancyFootprint::Of(0, false, false, Grid::Free, {2, 0, 2.5f}, {2, 0, 1});
    rack.Write(*Floor);
    EXPECT_FALSE(Floor->IsOccupied({2, 0, 2.5f}, {2, 0, 1}, 0));
    OccupancyFootprint::Of(0, false, false, Grid::Registered, {2.5f, 0, 2.5f}, {1, 0, 1}).Write(*Floor);
    EXPECT_TRUE(Floor->IsOccupied({2, 0, 2.5f}, {2, 0, 1}, 0));

    // A table with a podium: a decoration edited on top of it fits, and once placed blocks the next one.
    const Vector3 table{5.5f, 0, 5.5f}, one{1, 0, 1};
    OccupancyFootprint::Of(0, true, false, Grid::Registered, table, one).Write(*Floor);
    const auto edited = OccupancyFootprint::Of(2, false, false, Grid::Free, table, one);
    edited.Write(*Floor);
    EXPECT_FALSE(Floor->IsOccupied(table, one, Grid::DecorationLayer));
    edited.Erase(*Floor);
    OccupancyFootprint::Of(2, false, false, Grid::Registered, table, one).Write(*Floor);
    EXPECT_TRUE(Floor->IsOccupied(table, one, Grid::DecorationLayer));
    // A podium-type piece takes no container: 6 on its container layer.
    OccupancyFootprint::Of(0, true, true, Grid::Registered, {0.5f, 0, 9.5f}, one).Write(*Floor);
    EXPECT_EQ(Floor->GetCount(0, 9, Grid::ContainerLayer), 6);
    EXPECT_TRUE(Floor->IsOccupied(0, 9, Grid::ContainerLayer));
}

TEST_F(GridTest, CountsAddUpAndComeBackAndTheOutsideIsOccupied)
{
    const Vector3 at{4, 0, 5}, two{2, 0, 2};
    OccupancyFootprint::Of(0, false, false, Grid::Registered, at, two).Write(*Floor);
    OccupancyFootprint::Of(0, false, false, Grid::Registered, at, two).Write(*Floor);
    EXPECT_EQ(Floor->GetCount(3, 4, 0), 4);
    EXPECT_EQ(Floor->BreakUpObstacle(at, two).size(), 4u);
    OccupancyFootprint::Of(0, false, false, Grid::Registered, at, two).Erase(*Floor);
    EXPECT_EQ(Floor->GetCount(4, 5, 0), 2);
    EXPECT_TRUE(Floor->IsOccupied(4, 5, 0));
    OccupancyFootprint::Of(0, false, false, Grid::Registered, at, two).Erase(*Floor);
    EXPECT_EQ(Counts(*Floor), Counts(*MakeGrid()));

    EXPECT_TRUE(Floor->IsOccupied(-1, 0, 0));
    EXPECT_TRUE(Floor->IsOccupied(8, 0, 0));
    EXPECT_TRUE(Floor->IsOccupied(0, 0, 5)) << "a layer without a matrix";
    // A count past the end of the brush list keeps its meaning.
    for (int each = 0; each < 10; ++each)
        Floor->AddOccupied({0.5f, 0, 0.5f}, {1, 0, 1}, 3, 2);
    EXPECT_EQ(Floor->GetCount(0, 0, 3), 20);
    EXPECT_TRUE(Floor->IsOccupied(0, 0, 3));

    // One square at a time, as the footprint does it; outside the matrix nothing changes.
    Floor->AddOccupied(2, 3, 0, 2);
    Floor->AddOccupied(2, 3, 0, 2);
    EXPECT_EQ(Floor->GetCount(2, 3, 0), 4);
    Floor->SubtractOccupied(2, 3, 0, 2);
    EXPECT_EQ(Floor->GetCount(2, 3, 0), 2);
    EXPECT_TRUE(Floor->IsOccupied(2, 3, 0));
    Floor->SubtractOccupied(2, 3, 0, 2);
    EXPECT_FALSE(Floor->IsOccupied(2, 3, 0));
    Floor->AddOccupied(8, 0, 0, 2);
    Floor->AddOccupied(0, 0, 5, 2);
    EXPECT_EQ(Floor->GetCount(8, 0, 0), 0);
}

TEST_F(GridTest, ANewPieceGoesToAFreePlaceOnTheFloorWhereverTheCameraLooks)
{
    using Korrin::Services::FurnitureService;
    const auto table = New<Korrin::Models::DB::Furniture>();
    table->SizeX = 1, table->SizeZ = 1;
    const auto rack = New<Korrin::Models::DB::Furniture>();
    rack->SizeX = 3, rack->SizeZ = 1;
    const auto fits = [&](const FurnitureService::Location& spot, const Korrin::Models::DB::Furniture& piece) {
        const Vector3 size = spot.Rotated ? Vector3{float(piece.SizeZ), 0, float(piece.SizeX)}
                                          : Vector3{float(piece.SizeX), 0, float(piece.SizeZ)};
        return spot.IsFree && !Floor->IsOccupied(spot.GridPosition, size, 0);
    };

    // Near the target, the first free square of the rings around it.
    const auto near = FurnitureService::SearchForEmptyLocations({4.2f, 0, 5.3f}, table);
    EXPECT_TRUE(fits(near, *table));
    EXPECT_EQ(near.GridPosition, (Vector3{4.5f, 0, 5.5f}));

    // Off the floor, as after a pan past its edge: the nearest free place on it, not a spot in the street.
    for (const Vector3 target : {Vector3{20, 0, -15}, Vector3{-6, 0, 4}, Vector3{4, 0, 30}}) {
        EXPECT_TRUE(fits(FurnitureService::SearchForEmptyLocations(target, table), *table))
            << target.X << "," << target.Z;
        EXPECT_TRUE(fits(FurnitureService::SearchForEmptyLocations(target, rack), *rack))
            << target.X << "," << target.Z;
    }

    // Everything near a corner taken: a free square further off. And a full floor still answers a place, not free.
    Floor->AddOccupied({1.5f, 0, 1.5f}, {3, 0, 3}, 0, Grid::Registered);
    const auto further = FurnitureService::SearchForEmptyLocations({0.5f, 0, 0.5f}, table);
    EXPECT_TRUE(fits(further, *table));
    EXPECT_EQ(further.GridPosition, (Vector3{3.5f, 0, 0.5f}));
    Floor->AddOccupied({4, 0, 5}, {8, 0, 10}, 0, Grid::Registered);
    EXPECT_FALSE(FurnitureService::SearchForEmptyLocations({0.5f, 0, 0.5f}, table).IsFree);
}

TEST_F(GridTest, SettingTheBoutiquesGridSetsTheGridOfTheScene)
{
    EXPECT_EQ(Grid::Instance(), Floor);
    EXPECT_EQ(Vessa::Simulation::BasicGridSystem::Instance(), Floor);
    Grid::SetInstance({});
    EXPECT_FALSE(Vessa::Simulation::GridSystem::Instance());
    Grid::SetInstance(Floor);
    EXPECT_EQ(Vessa::Simulation::GridSystem::Instance(), Floor);
}

TEST_F(GridTest, ALeaverTakesOutItsOwnEntryAndTheFirstIsCalledOnlyWhenItChanged)
{
    const auto ada = Spawn("<Object name='Ada'/>"), bea = Spawn("<Object name='Bea'/>"),
               staff = Spawn("<Object name='Staff'/>");
    std::vector<std::string> called;
    const Vector3 square{2.5f, 0, 3.5f};
    Floor->RequestSquare(square, ada, 0, [&] { called.push_back("Ada"); });
    Floor->RequestSquare(square, bea, 0, [&] { called.push_back("Bea"); });
    Floor->RequestSquare(square, staff, 5, [&] { called.push_back("Staff"); });
    EXPECT_EQ(called, (std::vector<std::string>{"Ada", "Staff"})) << "staff goes ahead, and is told";

    Floor->LeaveSquare(ada);
    EXPECT_EQ(called.size(), 2u) << "Ada was not first: nobody is called";
    EXPECT_TRUE(Floor->IsOccupyingSquare(bea));
    Floor->LeaveSquare(staff);
    EXPECT_EQ(called.back(), "Bea");
    Floor->LeaveSquare(bea);
    EXPECT_TRUE(Floor->IsSquareEmpty(square));
    EXPECT_THROW(Floor->LeaveSquare(bea), CharacterAIException);

    Floor->RequestSquare({-3, 0, 2}, ada, 0, [&] { called.push_back("outside"); });
    EXPECT_FALSE(Floor->IsOccupyingSquare(ada));
    EXPECT_EQ(called.back(), "Bea");

    Floor->RequestSquare(square, ada, 0, {});
    Floor->LockSquareForWaiting(square, ada);
    EXPECT_TRUE(Floor->IsLockedForWaiting(square));
    Floor->ReleaseSquareForWaiting(ada);
    EXPECT_FALSE(Floor->IsLockedForWaiting(square));
    EXPECT_TRUE(Floor->HasLockedForWaiting(ada));
    EXPECT_THROW(Floor->ReleaseSquareForWaiting(bea), CharacterAIException);
}

/// Pieces of every kind are picked up, moved, turned, put down, refused where they overlap and put back, each as the
/// scene does it: its footprint out, the edited one in, and the placed one in again. Afterwards the counts are those
/// of the surviving pieces written into a fresh grid.
TEST_F(GridTest, AThousandRandomEditsLeaveTheCountsOfTheBoutiqueLoadedAfresh)
{
    struct Piece {
        int Layer;
        bool HasPodium, IsPodium;
        Vector3 Size, Position;
        int Turns = 0;
        bool Placed = true;

        Vector3 Scale() const { return Turns % 2 ? Vector3{Size.Z, 0, Size.X} : Size; }
        OccupancyFootprint Footprint(int weight) const
        {
            return OccupancyFootprint::Of(Layer, HasPodium, IsPodium, weight, Position, Scale());
        }
    };
    Random random(18);
    std::vector<Piece> pieces;
    const std::vector<Piece> kinds{{0, false, false, {3, 0, 1}, {}}, {0, true, false, {2, 0, 2}, {}},
                                   {0, true, true, {1, 0, 1}, {}},   {1, false, false, {2, 0, 3}, {}},
                                   {2, false, false, {1, 0, 1}, {}}, {3, false, false, {1, 0, 1}, {}},
                                   {4, false, false, {2, 0, 1}, {}}};
    const auto somewhere = [&](const Piece& piece) {
        return Floor->Align({random.Range(0.1f, 7.9f), 0, random.Range(0.1f, 9.9f)}, piece.Scale());
    };
    for (int each = 0; each < 30; ++each) {
        Piece piece = kinds[random.Next(int(kinds.size()))];
        piece.Position = somewhere(piece);
        piece.Footprint(Grid::Registered).Write(*Floor);
        pieces.push_back(piece);
    }
    for (int edit = 0; edit < 1000; ++edit) {
        Piece& piece = pieces[random.Next(int(pieces.size()))];
        if (!piece.Placed)
            continue;
        piece.Footprint(Grid::Registered).Erase(*Floor);
        if (random.Next(10) == 0) {
            piece.Placed = false;
            continue;
        }
        const Piece before = piece;
        piece.Footprint(Grid::Free).Write(*Floor);
        for (int step = random.Next(1, 4); step > 0; --step) {
            piece.Footprint(Grid::Free).Erase(*Floor);
            if (random.Next(2) == 0)
                ++piece.Turns;
            piece.Position = somewhere(piece);
            piece.Footprint(Grid::Free).Write(*Floor);
        }
        const bool fits = !Floor->IsOccupied(piece.Position, piece.Scale(), piece.Layer);
        piece.Footprint(Grid::Free).Erase(*Floor);
        if (!fits)
            piece = before;
        piece.Footprint(Grid::Registered).Write(*Floor);
    }

    const auto fresh = MakeGrid();
    for (const Piece& piece : pieces)
        if (piece.Placed)
            piece.Footprint(Grid::Registered).Write(*fresh);
    EXPECT_EQ(Counts(*Floor), Counts(*fresh));
}

}

// The spiral goes round the centre ring by ring, and a long piece turns only when no place of its own way is free.
TEST_F(GridTest, TheFreePlaceSearchGoesRoundTheCentreAndTurnsOnlyAfter)
{
    using Korrin::Services::FurnitureService;
    const auto table = New<Korrin::Models::DB::Furniture>();
    table->SizeX = 1, table->SizeZ = 1;
    const std::vector<std::pair<int, int>> order{{0, 0},  {1, 0},   {1, 1},  {0, 1},  {-1, 1},
                                                 {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}};
    for (const auto& [x, z] : order) {
        const auto found = FurnitureService::SearchForEmptyLocations({4.5f, 0, 5.5f}, table);
        ASSERT_TRUE(found.IsFree);
        EXPECT_EQ(found.GridPosition, (Vector3{4.5f + float(x), 0, 5.5f + float(z)})) << x << "," << z;
        Floor->AddOccupied(found.GridPosition, {1, 0, 1}, 0, Grid::Registered);
    }

    const auto bench = New<Korrin::Models::DB::Furniture>();
    bench->SizeX = 1, bench->SizeZ = 3;
    Vessa::Simulation::GridSystem::ClearInstance();
    Floor = MakeGrid();
    // Blocked at the centre its own way and free there turned, it takes the next place of its own way first.
    for (const int z : {4, 6})
        Floor->AddOccupied({4.5f, 0, float(z) + 0.5f}, {1, 0, 1}, 0, Grid::Registered);
    const auto along = FurnitureService::SearchForEmptyLocations({4.5f, 0, 5.5f}, bench);
    EXPECT_TRUE(along.IsFree);
    EXPECT_FALSE(along.Rotated);
    EXPECT_EQ(along.GridPosition, (Vector3{5.5f, 0, 5.5f}));
    // A wall of pieces across the search, two squares either side of the centre: nothing of three squares along z
    // fits within the spiral, and the same turned does.
    for (int x = 2; x <= 6; ++x)
        for (const int z : {4, 6})
            Floor->AddOccupied({float(x) + 0.5f, 0, float(z) + 0.5f}, {1, 0, 1}, 0, Grid::Registered);
    const auto turned = FurnitureService::SearchForEmptyLocations({4.5f, 0, 5.5f}, bench);
    EXPECT_TRUE(turned.IsFree);
    EXPECT_TRUE(turned.Rotated);
    EXPECT_FALSE(Floor->IsOccupied(turned.GridPosition, {3, 0, 1}, 0));
}
