#include "engine/render/Camera.h"
#include "simulation/FurnishedBoutiqueTest.h"
#include "world/camera/CameraController.h"
#include "world/grid/BaseGridController.h"
#include "world/grid/ClearanceCheck.h"
#include "world/overlays/WorldOverlay.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::FurnitureService;
using Square = Vessa::Simulation::Square;

/// The new player's boutique, with a piece picked in the catalogue while the camera looks at the floor round the
/// register.
class NewPieceTest : public FurnishedBoutiqueTest {};

// Wherever the camera looks near the counter, a new rack, table or plant lands clear of it: on none of the register's
// squares nor the squares round them, and off the place in front where its shoppers pay and the two behind, where
// they queue. Before, a new rack stood against the end of the register, which it hid from the camera.
TEST_F(NewPieceTest, ANewPieceNeverStandsAgainstTheRegisterNorInItsQueue)
{
    Populate(1, 1);
    const auto& service = Game->FurnitureService;
    const auto grid = BaseGridSystem::Instance();
    ASSERT_TRUE(grid);
    Handle<FurnitureView> counter;
    for (const auto& piece : service->FurnitureList)
        if (piece->IsRegister())
            counter = service->GetFurnitureView(piece);
    ASSERT_TRUE(counter && counter->GridController);
    const auto register_ = grid->BreakUpObstacle(counter->GridController->Position(), counter->GridController->Scale());
    ASSERT_EQ(std::set<Square>(register_.begin(), register_.end()), (std::set<Square>{{5, 2}, {5, 3}, {5, 4}}))
        << "the new player's register stands across the floor at x 5";
    Handle<Transform> paying;
    for (const auto& spot : counter->Spots())
        if (!paying || spot->LocalPosition().Z < paying->LocalPosition().Z)
            paying = spot;
    ASSERT_TRUE(paying);
    ASSERT_EQ(grid->GetSquare(paying->Position()), (Square{4, 3})) << "its shoppers pay from the side of the door";

    std::set<Square> kept;
    for (int x = 4; x <= 6; ++x)
        for (int z = 1; z <= 5; ++z)
            kept.insert({x, z});
    kept.insert({{3, 3}, {2, 3}});

    for (const int furnitureId : {RackFurnitureId, 5, PlantFurnitureId})
        for (const Vector3 target : {Vector3{5.5f, 0, 5.5f}, Vector3{5, 0, 5}, Vector3{4.5f, 0, 3.5f},
                                     Vector3{6.5f, 0, 4.5f}, Vector3{3.5f, 0, 2.5f}}) {
            const auto furniture = Data->GetFurniture(furnitureId);
            SCOPED_TRACE(furniture->FurnitureName + " looked for from " + target.ToString());
            const auto check = service->ClearanceFor(furniture);
            ASSERT_TRUE(check);
            const auto found = FurnitureService::SearchForEmptyLocations(target, furniture, &*check);
            ASSERT_TRUE(found.IsFree);
            const Vector3 scale = found.Rotated ? Vector3{float(furniture->SizeZ), 0, float(furniture->SizeX)}
                                                : Vector3{float(furniture->SizeX), 0, float(furniture->SizeZ)};
            for (const Square square : grid->BreakUpObstacle(found.GridPosition, scale))
                EXPECT_FALSE(kept.contains(square))
                    << "at " << found.GridPosition.ToString() << " it covers " << square.X << "," << square.Z;
            EXPECT_LE((found.GridPosition - target).Magnitude(), 4.5f) << "still near where the camera looks";
        }
}

// The table's spots are read from its template, where they lie under an inactive root: a table is not set down on a
// square whose four sides are all taken, where nobody could stand to use it.
TEST_F(NewPieceTest, ATableIsNotSetDownWhereNoneOfItsSidesCanBeStoodAt)
{
    Populate(1, 1);
    const auto grid = BaseGridSystem::Instance();
    for (const Vector3 side : {Vector3{7.5f, 0, 8.5f}, {9.5f, 0, 8.5f}, {8.5f, 0, 7.5f}, {8.5f, 0, 9.5f}})
        grid->AddOccupied(side, {1, 0, 1}, BaseGridSystem::OccupiedLayer, BaseGridSystem::Registered);
    const auto table = Data->GetFurniture(5);
    const auto check = Game->FurnitureService->ClearanceFor(table);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->Accepts({8.5f, 0, 8.5f}, {1, 0, 1}, false));
    EXPECT_TRUE(check->Accepts({8.5f, 0, 6.5f}, {1, 0, 1}, false)) << "one side taken, three free";
    const auto found = FurnitureService::SearchForEmptyLocations({8.5f, 0, 8.5f}, table, &*check);
    EXPECT_NE(found.GridPosition, (Vector3{8.5f, 0, 8.5f}));
}

// In decorate the catalogue covers the lower part of the screen and the bars its top, and the camera frames the floor
// above the catalogue. Wherever it looks over the new player's floor, near or further out, a new rack or table lands
// where it shows whole between them. Before, the first free place round the camera's target could lie under the
// catalogue, where the player did not see what she had bought.
TEST_F(NewPieceTest, ANewPieceLandsWhereItShowsBetweenTheCatalogueAndTheBars)
{
    Populate(1, 1);
    const auto controller = Spawn(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/>
        <CameraController cameras="." initialPitch="36"/></Object>)")
                                ->GetComponent<Vessa::Simulation::CameraController>();
    controller->SetCoveredBelow(0.42f);
    // Screen points count from the bottom: the catalogue along it, the top bar and the buttons down the right.
    WorldOverlay::Room room = WorldOverlay::Room::OverTheBoutique();
    room.Covered = {{0, 0, 1280, 302}, {0, 640, 1280, 80}, {1196, 300, 84, 340}};
    const auto sight = FurnitureService::SightOf(controller->GetComponent<Camera>(), room);
    const auto footprintOf = [](const FurnitureService::Location& spot, const Ptr<DB::Furniture>& furniture) {
        return spot.Rotated ? Vector3{float(furniture->SizeZ), 0, float(furniture->SizeX)}
                            : Vector3{float(furniture->SizeX), 0, float(furniture->SizeZ)};
    };
    int hiddenBefore = 0;
    for (const float distance : {6.0f, 10.0f})
        for (const Vector3 target :
             {Vector3{2, 0, 2}, Vector3{4, 0, 5}, Vector3{7, 0, 8}, Vector3{2, 0, 8}, Vector3{8, 0, 2}}) {
            controller->SetIdealDistance(distance);
            controller->FlyTo(target, false);
            RunFrames(60);
            for (const int furnitureId : {RackFurnitureId, 5}) {
                const auto furniture = Data->GetFurniture(furnitureId);
                SCOPED_TRACE(fmt::format("{} from {} at {}", furniture->FurnitureName, target.ToString(), distance));
                const auto check = Game->FurnitureService->ClearanceFor(furniture);
                ASSERT_TRUE(check);
                const auto nearest = FurnitureService::SearchForEmptyLocations(target, furniture, &*check);
                hiddenBefore += !sight(nearest.GridPosition, footprintOf(nearest, furniture));
                const auto found = FurnitureService::SearchForEmptyLocations(target, furniture, &*check, sight);
                ASSERT_TRUE(found.IsFree);
                EXPECT_TRUE(sight(found.GridPosition, footprintOf(found, furniture)))
                    << "at " << found.GridPosition.ToString();
                EXPECT_TRUE(check->Accepts(found.GridPosition, footprintOf(found, furniture), found.Rotated) &&
                            check->KeepsClearOfCounters(found.GridPosition, footprintOf(found, furniture)))
                    << "within reach and clear of the counter at " << found.GridPosition.ToString();
            }
        }
    EXPECT_GT(hiddenBefore, 0) << "the first free place round the camera's target is always in sight here";
}

}
