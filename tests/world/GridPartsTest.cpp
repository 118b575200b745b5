/*
 * Exercises grid components and shop furniture parts in small scenes, spawned from markup or built
 * in code and then stepped with RunFrames or RunSeconds. The grid tests share global state, the
 * current grid behind GridSystem::Instance(), which the fixture clears around each test. Data runs
 * from grid to piece: a grid keeps occupancy by square and layer, a controller on a piece snaps to
 * it, checks against it and registers in it, and a drag reaches the controller as a screen
 * position that becomes a ray. The later tests need no grid and cover name lookups, texture
 * changes, and hiding by collision or camera position.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "kits/grids/RectGrid.h"
#include "kits/grids/TileBrush.h"
#include "kits/grids/TileMatrix.h"
#include "support/engine/EngineTest.h"
#include "world/camera/GestureForwardEvents.h"
#include "world/furniture/AnimateMaterial.h"
#include "world/furniture/MaterialChanger.h"
#include "world/furniture/TextureAnimator.h"
#include "world/grid/BasicGridController.h"
#include "world/grid/BasicGridSystem.h"
#include "world/grid/SimpleGridSystem.h"
#include "world/shop/BoutiqueIndexer.h"
#include "world/shop/SelfHideBehaviour.h"
#include "world/shop/ShopController.h"
#include "world/shop/StructureViewExtensions.h"
#include "world/shop/VisibilityCache.h"
#include "world/shop/WallVisibilityController.h"

#include <gmock/gmock.h>

using namespace Vessa::Simulation;
using testing::ElementsAre;

namespace {

// A spawned grid makes itself the current one, and a second grid loses its component while the
// first is current. A grid left over from an earlier test would therefore break the next spawn, so
// the instance is cleared on both sides of a test.
class GridParts : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GridSystem::ClearInstance();
    }

    void TearDown() override
    {
        // Cleared before the base fixture tears down, the reverse of the order in SetUp.
        GridSystem::ClearInstance();
        EngineTest::TearDown();
    }
};

/// Records what the grid was asked to draw.
class DrawingGrid : public SimpleGridSystem {
public:
    using SimpleGridSystem::SetShowOccupied;
    // Stands in for the real drawing and does not call the base, so a test sees just the requests.
    // The using-declaration above is needed because this override would otherwise hide the
    // overload that takes the flag alone.
    void SetShowOccupied(bool value, const std::vector<int>& layers) override { Shown.emplace_back(value, layers); }
    std::vector<std::pair<bool, std::vector<int>>> Shown;
};

}

TEST_F(GridParts, ASimpleGridKeepsAFlagForEachSquareAndLayer)
{
    const auto grid = Spawn(R"(<Object><SimpleGridSystem maxX="4" maxZ="3" size="4, 0, 3"/></Object>)")
                          ->GetComponent<SimpleGridSystem>();
    EXPECT_EQ(SimpleGridSystem::Instance(), grid);
    EXPECT_THAT(grid->OccupiedLayersToShow, ElementsAre(0));
    // The area is given by centre and size: x runs from 4 - 1 = 3 to 5 and z from 0 to 3, so it
    // reaches past the floor's width of 4. Square 3, 0 must be marked on layer 2 while layer 0
    // stays free.
    grid->SetOccupied({4, 0, 1.5f}, {2, 1, 3}, 2, true, 7);
    EXPECT_TRUE(grid->IsOccupied(3, 0, 2));
    EXPECT_TRUE(grid->IsOccupied(4, 2, 2));
    EXPECT_FALSE(grid->IsOccupied(3, 0, 0));
    // The small box lies wholly in square 3, 0, which was marked above; the unit box on the next
    // line fills square 0, 0, which was not.
    EXPECT_TRUE(grid->CalculateIntersect({3.5f, 0, 0.5f}, {0.2f, 1, 0.2f}, 2));
    EXPECT_FALSE(grid->CalculateIntersect({0.5f, 0, 0.5f}, {1, 1, 1}, 2));
    // Squares outside the grid answer occupied, so nothing can be placed there without a separate
    // range check.
    EXPECT_TRUE(grid->IsOccupied(-1, 0, 5));
    // A write at x = 4 must not spill over into the free square 0, 0.
    grid->SetOccupied(4, 0, true);
    EXPECT_FALSE(grid->IsOccupied(0, 0));

    // While one grid is current, a second does not replace it: after a frame its component is
    // gone, though the object that carried it is still there to be asked.
    const auto second = Spawn(R"(<Object><SimpleGridSystem maxX="1" maxZ="1"/></Object>)");
    RunFrames(1);
    EXPECT_EQ(GridSystem::Instance(), grid);
    EXPECT_FALSE(second->GetComponent<SimpleGridSystem>());
}

// The same snapping with the grid's own geometry and, without one, on unit squares at the origin.
TEST_F(GridParts, EvenSizesSnapToLinesOddOnesToCentresAndAnIgnoredAxisStays)
{
    for (const char* grid : {R"(<Object><RectGrid/><SimpleGridSystem grid="." maxX="8" maxZ="8"/></Object>)",
                             R"(<Object><SimpleGridSystem maxX="8" maxZ="8"/></Object>)"}) {
        // Needed on the second pass too, or the grid without geometry would be spawned while
        // another still counts as current and would lose its component.
        GridSystem::ClearInstance();
        const auto system = Spawn(grid)->GetComponent<SimpleGridSystem>();
        SCOPED_TRACE(system->Grid ? "with a grid" : "without one");
        // Size 2 on x is even, so 3.3 goes to the line at 3; size 1 on z is odd, so 2.2 goes to
        // the centre at 2.5. Height stays at 0.7 because y is ignored unless the caller says
        // otherwise.
        EXPECT_EQ(system->Align({3.3f, 0.7f, 2.2f}, {2, 1, 1}), (Vector3{3, 0.7f, 2.5f}));
        // The flags name the axes to leave alone. Here x keeps 3.3, and y, no longer ignored,
        // snaps with its size of 1 to the centre at 0.5.
        EXPECT_EQ(system->Align({3.3f, 0.7f, 2.2f}, {2, 1, 1}, {true, false, false}), (Vector3{3.3f, 0.5f, 2.5f}));
        // Fractional sizes are first brought to whole squares: 2.5 counts as 2 and snaps to the
        // line at 1, and 1.4 counts as 1 and snaps to the centre at 1.5. Taken as 3, the first
        // would have given 1.5.
        EXPECT_EQ(system->Align({1.2f, 0, 1.2f}, {2.5f, 1, 1.4f}), (Vector3{1, 0, 1.5f}));
        DestroyNow(system->GetObject());
    }
}

TEST_F(GridParts, TheLayersToShowAreHandedOnOnlyWhenSomethingChanged)
{
    const auto object = SceneObject::Create("Grid");
    const auto grid = object->AddComponent<DrawingGrid>();
    // Drops whatever adding the component may have recorded, so the list below holds just the
    // calls made here.
    grid->Shown.clear();
    grid->SetShowOccupied(false);
    EXPECT_TRUE(grid->Shown.empty());
    // Layer 0 is shown from the start, so of 3, 0, 3 a single 3 is new. The set becomes 0 and 3
    // without repeats and is handed on once, even though showing is still off.
    grid->AddOccupiedLayersToShow({3, 0, 3});
    grid->SetShowOccupied(true);
    grid->RemoveOccupiedLayersToShow({0});
    // An empty set is a change like any other and is handed on, which lets the drawing clear
    // itself.
    grid->SetOccupiedLayersToShow({});
    using Shown = std::pair<bool, std::vector<int>>;
    EXPECT_THAT(grid->Shown, ElementsAre(Shown{false, {0, 3}}, Shown{true, {0, 3}}, Shown{true, {3}}, Shown{true, {}}));
}

// The lines are made hidden when the grid is enabled; the flag alone decides whether a change is handed on, so that a
// grid hidden by its enabling shows its lines at the first request.
TEST_F(GridParts, TheGridLinesShowOnlyWhileAsked)
{
    const auto grid = Spawn(R"(<Object><RectGrid/><SimpleGridSystem grid="." size="4, 0, 3" maxX="4" maxZ="3"/>
        </Object>)")
                          ->GetComponent<SimpleGridSystem>();
    const auto lines = grid->GetTransform()->Find("Grid Lines");
    ASSERT_TRUE(lines);
    EXPECT_FALSE(lines->GetObject()->IsActiveSelf());
    EXPECT_FALSE(grid->ShowLine());
    grid->ShowLine(true);
    EXPECT_TRUE(lines->GetObject()->IsActiveSelf());
    // SetShowLine acts on the lines but leaves the flag that ShowLine compares with at true. The
    // next ShowLine(true) therefore sees no change, and a false has to come in between before the
    // lines return.
    grid->SetShowLine(false);
    grid->ShowLine(true);
    EXPECT_FALSE(lines->GetObject()->IsActiveSelf()) << "the same value again changes nothing";
    grid->ShowLine(false);
    grid->ShowLine(true);
    EXPECT_TRUE(lines->GetObject()->IsActiveSelf());
}

TEST_F(GridParts, KindsOfFloorDecideWhereAPieceMayStand)
{
    const auto object = Spawn(R"(<Object>
        <RectGrid renderTo="4, 0, 4"/><BasicGridSystem size="4, 0, 4" grid="."/>
        <Object id="OccupiedMatrix"><TileMatrix rows="4" columns="4"/></Object>
        <Object id="TileTypeMatrix"><TileMatrix rows="4" columns="4"/></Object>
      </Object>)");
    const auto grid = object->GetComponent<BasicGridSystem>();
    EXPECT_EQ(BasicGridSystem::Instance(), grid);
    // A name's place in this list is its tile type and also its bit in a TileTypeMask: Wood is
    // type 0 and bit 0b001, Carpet type 1 and bit 0b010.
    grid->TileTypeNames = {"Wood", "Carpet", "Marble"};
    const auto carpet = TileBrush::Create("Carpet");
    const auto stone = TileBrush::Create("Stone");
    carpet->Paint(*grid->TileTypeMatrix, 1, 1);
    stone->Paint(*grid->TileTypeMatrix, 2, 2);

    EXPECT_EQ(grid->GetTileType(1, 1), 1);
    // Stone is painted but is not among the names, so it gives -1, just as an unpainted square and
    // a square outside the matrix do.
    EXPECT_EQ(grid->GetTileType(2, 2), -1);
    EXPECT_EQ(grid->GetTileType(0, 0), -1);
    EXPECT_EQ(grid->GetTileType(9, 0), -1);
    // The lookup by name answers -1 for an unknown name, while the lookup by type throws for a
    // number past the end of the list. Callers have to handle the two directions differently.
    EXPECT_EQ(TileTypeMask::NameToTileType("Marble"), 2);
    EXPECT_EQ(TileTypeMask::NameToTileType("Lawn"), -1);
    EXPECT_EQ(TileTypeMask::TileTypeToName(1), "Carpet");
    EXPECT_THROW(TileTypeMask::TileTypeToName(3), std::out_of_range);
    EXPECT_FALSE(grid->CanOccupy(1, 1, TileTypeMask(0b001)));
    EXPECT_TRUE(grid->CanOccupy(1, 1, TileTypeMask(0b010)));
    // An empty mask makes no demand on the floor. It passes on an unpainted square and also over
    // the 2 by 2 area around 1, 1, which takes in the carpet at 1, 1.
    EXPECT_TRUE(grid->CanOccupy(0, 0, TileTypeMask(0)));
    EXPECT_TRUE(grid->CanOccupy({1, 0, 1}, {2, 1, 2}, TileTypeMask(0)));

    RunFrames(1);
    // After its first frame the matrix of floor kinds is hidden; it appears when the property is
    // switched on.
    EXPECT_FALSE(grid->TileTypeMatrix->GetObject()->IsActiveSelf());
    grid->SetShowTileTypeProperty(true);
    EXPECT_TRUE(grid->TileTypeMatrix->GetObject()->IsActiveSelf());

    grid->BeginOccupiedBulkEdit();
    EXPECT_TRUE(grid->OccupiedMatrix->IsInBulkEdit());
    // The last argument ends up as the tile's index. With no brushes set, a plain tile is stored,
    // so occupancy has to be asked with IsOccupied and not read from the tile's solid flag.
    grid->SetOccupied(0, 3, 0, true, 5);
    grid->EndOccupiedBulkEdit();
    EXPECT_FALSE(grid->OccupiedMatrix->IsInBulkEdit());
    EXPECT_TRUE(grid->IsOccupied(0, 3));
    EXPECT_EQ(grid->OccupiedMatrix->GetTile(0, 3)->Index, 5);
    EXPECT_FALSE(grid->OccupiedMatrix->IsSolid(0, 3)) << "a plain tile is only marked not empty";
    grid->SetOccupied(0, 3, 0, false, 5);
    EXPECT_FALSE(grid->IsOccupied(0, 3));
    // A brush's tile occupies its square whatever its flags; only layer 0 has a matrix here.
    const auto look = TileBrush::Create("Look", 1);
    // The index passed to SetOccupied picks from this list: 1 selects the brush, and 0 would meet
    // the empty entry.
    grid->OccupiedBrushes = {nullptr, look};
    grid->SetOccupied(2, 0, 0, true, 1);
    EXPECT_TRUE(grid->IsOccupied(2, 0));
    grid->SetOccupied(2, 0, 0, false, 1);
    EXPECT_FALSE(grid->OccupiedMatrix->GetTile(2, 0)) << "the brush's square is erased";
    // Layer 5 has no matrix here. It still answers occupied after the write, and layer 0 stays as
    // the erase left it.
    grid->SetOccupied(2, 0, 5, true, 1);
    EXPECT_TRUE(grid->IsOccupied(2, 0, 5));
    EXPECT_FALSE(grid->IsOccupied(2, 0));
    grid->OccupiedBrushes.clear();

    const auto piece = SceneObject::Create("Rug");
    piece->GetTransform()->SetPosition({1.5f, 0, 1.5f});
    const auto controller = piece->AddComponent<BasicGridController>();
    // Bit 0 allows Wood alone, but the rug stands on the carpet at 1, 1, so the first check
    // reports a conflict although the square is empty.
    controller->TileTypes = 0b001;
    // The controller's grid is read after a frame has run; nothing here assigns it.
    RunFrames(1);
    EXPECT_EQ(controller->GridSystem, grid);
    std::vector<bool> told;
    const auto listening = controller->IsIntersectChanged.Subscribe([&](bool value) { told.push_back(value); });
    EXPECT_TRUE(controller->CheckIntersect());
    controller->TileTypes = 0b010;
    EXPECT_FALSE(controller->CheckIntersect());
    // Registering marks the piece's own square, and the next check then finds the piece in
    // conflict with itself. Unregister before testing whether a piece may stay where it is.
    controller->Register();
    EXPECT_TRUE(grid->IsOccupied(1, 1));
    EXPECT_TRUE(controller->CheckIntersect());
    controller->Unregister();
    EXPECT_FALSE(controller->CheckIntersect());
    // Four checks, each with a result unlike the one before, give four notices; registering and
    // unregistering add none of their own.
    EXPECT_THAT(told, ElementsAre(true, false, true, false));

    controller->Size = {2, 1, 1};
    // A quarter turn swaps the sizes on x and z. Alignment below works from this turned size: x is
    // now 1 wide and snaps 3.3 to 3.5, and z is 2 deep and snaps 2.2 to 2.
    controller->SetRotation({0, 90, 0});
    EXPECT_EQ(controller->Scale(), (Vector3{1, 1, 2}));
    controller->SetPosition({3.3f, 0.7f, 2.2f});
    controller->Align();
    EXPECT_EQ(controller->Position(), (Vector3{3.5f, 0.7f, 2}));
    controller->FreePlacement = true;
    // With free placement, Align hands the point back untouched, even with z = 9 on a floor 4
    // deep. Keeping it inside is left to Clamp.
    EXPECT_EQ(controller->Align(Vector3{3.3f, 0, 9}), (Vector3{3.3f, 0, 9}));
    // The point is held 0.1 inside the floor's edges: 9 becomes 4 - 0.1 = 3.9 and -1 becomes 0.1.
    // The piece's size plays no part here; half of its 1 by 2 would have given 3.5 and 1.
    EXPECT_EQ(controller->Clamp(Vector3{9, 0, -1}), (Vector3{3.9f, 0, 0.1f}));
}

// A drag moves the piece only while it may be dragged and only by the finger that began it: to the square of the floor
// under the finger, through what stands on other layers, kept inside the grid.
TEST_F(GridParts, ABasicControllerFollowsTheFingerThatBeganADragOverTheGridsOwnFloor)
{
    // The layer names are defined before the markup below refers to them.
    for (const char* layer : {"Grid", "Other"})
        Layers::Define(layer);
    // The collider reaches from -6 to 14 on both axes, well past the 8 by 8 squares. A finger
    // beyond the grid's edge, such as the one at x = 12, thus still hits the floor and the result
    // can be clamped.
    Spawn(R"(<Object layer="Grid"><RectGrid/><SimpleGridSystem grid="." maxX="8" maxZ="8" size="8, 0, 8"/>
        <BoxCollider center="4, 0, 4" size="20, 0.02, 20"/></Object>)");
    // Stands in the line of sight to 5.2, 5.7: the ray from the camera meets its top at about
    // 5.05, 4.74. Were this layer not ignored, the piece would land at 5.5, 4.5 instead of 5.5,
    // 5.5.
    Spawn(R"(<Object layer="Other"><BoxCollider center="5.5, 1, 5.5" size="2, 0.5, 2"/></Object>)");
    const auto camera = Spawn(R"(<Object tag="MainCamera" position="4, 10, -2" rotation="55, 0, 0"><Camera/></Object>)")
                            ->GetComponent<Camera>();
    const auto piece = SceneObject::Create("Rug");
    piece->GetTransform()->SetPosition({1.5f, 0, 1.5f});
    const auto controller = piece->AddComponent<BasicGridController>();
    // Closes the loop: the ray published during a drag is handed back to the same controller.
    const auto following =
        controller->FingerDragged.Subscribe([&](const Ray& ray) { controller->OnFingerDragged(ray); });
    RunFrames(1);
    const auto drag = New<DragGesture>();
    const auto finger = New<Finger>(), other = New<Finger>();
    // Turns a floor point into the screen position a finger would have there, so the tests can
    // speak in world coordinates. The one gesture object is reused, and assign replaces its finger
    // instead of adding another.
    const auto move = [&](const Ptr<Finger>& by, Vector3 point, GesturePhase phase) {
        const Vector3 onScreen = camera->WorldToScreenPoint(point);
        by->Position = {onScreen.X, onScreen.Y};
        drag->Fingers.assign(1, by);
        drag->Phase = phase;
        controller->OnFingerDrag(drag);
    };

    move(finger, {1.5f, 0, 1.5f}, GesturePhase::Started);
    move(finger, {5.2f, 0, 5.7f}, GesturePhase::Updated);
    EXPECT_EQ(controller->Position(), (Vector3{1.5f, 0, 1.5f})) << "dragging is not allowed yet";
    controller->AllowDragging = true;
    // An update is enough to take up the drag once it is allowed; no second Started is sent.
    move(finger, {5.2f, 0, 5.7f}, GesturePhase::Updated);
    EXPECT_TRUE(controller->IsDragging());
    EXPECT_EQ(controller->Position(), (Vector3{5.5f, 0, 5.5f}));
    // x = 12 is pulled back inside the 8 wide grid and snaps to the last centre, 7.5, while z =
    // 3.3 snaps to 3.5 as usual.
    move(finger, {12, 0, 3.3f}, GesturePhase::Updated);
    EXPECT_EQ(controller->Position(), (Vector3{7.5f, 0, 3.5f}));
    move(other, {2.5f, 0, 2.5f}, GesturePhase::Updated);
    EXPECT_EQ(controller->Position(), (Vector3{7.5f, 0, 3.5f})) << "another finger's drag";
    move(finger, {2.5f, 0, 2.5f}, GesturePhase::Ended);
    EXPECT_FALSE(controller->IsDragging());
}

TEST_F(GridParts, AFlipBookShowsItsFramesRoundAndRound)
{
    const auto rack = SceneObject::Create("Rack");
    const auto changer = rack->AddComponent<MaterialChanger>();
    const auto art = SceneObject::Create("Art", rack->GetTransform());
    std::vector<Handle<Texture>> frames;
    for (int frame = 0; frame < 3; ++frame)
        frames.push_back(NewThing<Texture2D>(2, 2));
    // The animator sits on the child and the changer on its parent, so the frames must find their
    // way up the hierarchy.
    const auto animator = art->AddComponent<TextureAnimator>();
    animator->AnimatedTextureList = frames;
    animator->Second = 1;
    std::vector<Handle<Texture>> shown;
    // Six samples at one frame a second go through the three textures twice, which shows the step
    // from the last frame back to the first.
    for (int second = 0; second < 6; ++second) {
        RunSeconds(1);
        shown.push_back(changer->TextureToUse);
    }
    EXPECT_THAT(shown, ElementsAre(frames[0], frames[1], frames[2], frames[0], frames[1], frames[2]));

    const auto lonely = SceneObject::Create("Lonely")->AddComponent<TextureAnimator>();
    lonely->AnimatedTextureList = frames;
    // With no changer to receive the texture, the call must neither fail nor advance: the next
    // frame is still 0.
    lonely->ShowNextFrame();
    EXPECT_EQ(lonely->NextFrame(), 0);

    const AnimateMaterial swing;
    EXPECT_FLOAT_EQ(swing.OffsetAt(0).X, 0.1f);
    EXPECT_NEAR(swing.OffsetAt(3.14159265f).Y, 0.15f, 1e-5f);
}

// Each move is one step bounded on its own side only: an offset that came in beyond the range walks back a step at
// a time, as the player pressed it there.
TEST_F(GridParts, AStickerMovesOneStepAtATimeAndStopsAtItsBound)
{
    const auto changer = SceneObject::Create("Sticker")->AddComponent<MaterialChanger>();
    struct Case {
        float From;
        bool Up;
        float To;
    };
    // The step is 0.1 and the bound 0.9, with up lowering the offset. From -0.85, up would give
    // -0.95 and stops at -0.9; from 1.2, up gives 1.1, which is still out of range but is not
    // pulled to 0.9.
    for (const auto& [from, up, to] :
         {Case{-0.85f, true, -0.9f}, Case{-0.9f, true, -0.9f}, Case{0.85f, false, 0.9f}, Case{0.9f, false, 0.9f},
          Case{0.3f, true, 0.2f}, Case{1.2f, true, 1.1f}, Case{-1.2f, false, -1.1f}}) {
        changer->SetTextureTilingAndOffset({1, 1, 0.25f, from});
        up ? changer->OffsetTextureUp() : changer->OffsetTextureDown();
        EXPECT_NEAR(changer->GetTextureTilingAndOffset().W, to, 1e-5f) << from << (up ? " up" : " down");
    }

    changer->SetTextureTilingAndOffset({1, 1, 0.25f, 0});
    // Mirroring negates the x tiling and replaces the x offset by one minus itself, so 0.25
    // becomes 0.75. A second flip gives 1 - 0.75 = 0.25 again, so flipping twice loses nothing.
    changer->FlipTexture();
    EXPECT_TRUE(changer->IsTextureFlipped());
    EXPECT_EQ(changer->GetTextureTilingAndOffset(), (Vector4{-1, 1, 0.75f, 0}));
    changer->FlipTexture();
    EXPECT_EQ(changer->GetTextureTilingAndOffset(), (Vector4{1, 1, 0.25f, 0}));
}

TEST_F(GridParts, StructuresFindTheirPartsByName)
{
    const auto shelf = Spawn(R"(<Object name="Shelf">
        <MeshRenderer/>
        <Object name="Blob"><MeshRenderer/></Object>
        <Object name="Touch"><BoxCollider/></Object>
        <Object name="touch"><BoxCollider/></Object>
        <Object name="PhysicalObject"><BoxCollider/></Object>
        <Object name="Collider"><BoxCollider/><Object name="Podium"><BoxCollider/></Object></Object>
        <Object name="Stand" active="false"><Object name="Podium"><BoxCollider/></Object></Object>
      </Object>)");
    EXPECT_EQ(StructureViewExtensions::GetNonBlobRenderers(*shelf).size(), 1u);
    // Names are matched with their case: the child called "touch" also has a collider but is not
    // found.
    const auto touches = StructureViewExtensions::GetComponentsByName<Collider>(*shelf, "Touch");
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(StructureViewExtensions::GetTouchColliders(*shelf), touches);
    EXPECT_EQ(StructureViewExtensions::GetPhysicalObjectColliders(*shelf).size(), 1u);
    // The podium nested under "Collider" is not counted, since the match is on the collider's own
    // object and not on its parents.
    const auto blocking = StructureViewExtensions::GetPathFindingColliders(*shelf);
    ASSERT_EQ(blocking.size(), 1u);
    EXPECT_EQ(StructureViewExtensions::GetPodiumColliders(*shelf).size(), 1u) << "not the one under an inactive stand";

    // A collider moves to a layer alone: its children stay where they are.
    StructureViewExtensions::SetLayer(blocking[0], 9);
    EXPECT_EQ(blocking[0]->GetObject()->Layer(), 9);
    EXPECT_NE(StructureViewExtensions::GetPodiumColliders(*shelf)[0]->GetObject()->Layer(), 9);
    StructureViewExtensions::SetEnabled(blocking[0], false);
    EXPECT_FALSE(blocking[0]->IsEnabled());

    StructureViewExtensions::AddGestureForwardEvents(touches, shelf, true, true, false, false);
    // The second call reuses the forwarder already on the object and overwrites its flags. Tap
    // goes from true to false, where merging the two calls would have kept it on.
    StructureViewExtensions::AddGestureForwardEvents(touches[0], shelf, false, true, true, false);
    const auto forwarders = touches[0]->GetObject()->GetComponents<GestureForwardEvents>();
    ASSERT_EQ(forwarders.size(), 1u);
    EXPECT_FALSE(forwarders[0]->onFingerTap);
    EXPECT_TRUE(forwarders[0]->onFingerLongPress);
    EXPECT_EQ(forwarders[0]->target, shelf);

    const auto finger = StructureViewExtensions::CreateFingerCollider(shelf, {2, 1, 3});
    EXPECT_TRUE(finger->IsTrigger);
    EXPECT_EQ(finger->Size, (Vector3{2, 1, 3}));
    StructureViewExtensions::SetWalkability(touches, false);

    RectGrid range;
    range.RenderTo = {12, 0, 10};
    // On x the centre is half of 12, but on z it is 6.5, which lies 1.5 beyond half of 10.
    EXPECT_EQ(ShopController::GetGridCenter(range), (Vector3{6, 0, 6.5f}));
}

TEST_F(GridParts, AStagepieceIsFoundByAnyPartOfItsNameInAnyCaseHiddenOrNot)
{
    const auto shop = Spawn(R"(<Object name="Shop01">
        <Object name="Floor"><Object name="Rug_Round"/></Object>
        <Object name="Stage" active="false"><Object name="RUG_square"/></Object>
      </Object>)");
    const auto named = [&](std::string_view name) {
        const auto found = ShopController::GetStagepiece(shop, name);
        return found ? found->Name() : std::string("none");
    };
    EXPECT_EQ(named("shop"), "Shop01") << "the object itself first";
    EXPECT_EQ(named("rug"), "Rug_Round") << "depth first";
    // The longer fragment passes over Rug_Round and reaches the rug whose parent is switched off.
    EXPECT_EQ(named("rug_sq"), "RUG_square") << "an inactive one too";
    EXPECT_EQ(named("stage"), "Stage");
    EXPECT_EQ(named("curtain"), "none");
}

TEST_F(GridParts, WallsAreIndexedByTheirNumbers)
{
    const auto room = Spawn(R"(<Object><BoutiqueIndexer/>
        <Object name="Back"><Wall wallIndex="1"/></Object>
        <Object name="Left" active="false"><Wall wallIndex="0"/></Object>
      </Object>)");
    const auto indexer = room->GetComponent<BoutiqueIndexer>();
    indexer->MapWalls();
    // Left counts although its object is inactive, and it comes first because the order follows
    // wallIndex and not the hierarchy, where Back stands before it.
    ASSERT_EQ(indexer->Walls.size(), 2u);
    EXPECT_EQ(indexer->Walls[0]->GetObject()->Name(), "Left");
    // Three walls need the numbers 0, 1 and 2. This one is numbered 3 and leaves a gap, so mapping
    // throws instead of leaving an empty place.
    SceneObject::Create("Extra", room->GetTransform())->AddComponent<Wall>()->WallIndex = 3;
    EXPECT_THROW(indexer->MapWalls(), StateError);
}

TEST_F(GridParts, ADecorationHidesItselfTheFirstFrameItMeetsTheFloor)
{
    const auto floor = SceneObject::Create("Floor")->AddComponent<BoxCollider>();
    // The floor reaches from -2 to 2 on x, so the plant is clear of it at 10 and meets it at 1.
    floor->Size = {4, 0.1f, 4};
    const auto plant = SceneObject::Create("Plant");
    plant->GetTransform()->SetPosition({10, 0, 0});
    plant->AddComponent<BoxCollider>();
    const auto hide = plant->AddComponent<SelfHideBehaviour>();
    hide->HerCollider = floor;
    RunFrames(3);
    EXPECT_TRUE(plant->IsActiveSelf());
    plant->GetTransform()->SetPosition({1, 0, 0});
    RunFrames(1);
    EXPECT_FALSE(plant->IsActiveSelf());
    // Once hidden, the plant has dropped its check. Activating it again puts back exactly one,
    // with no frame needed, so repeated hiding and showing does not pile checks up.
    EXPECT_TRUE(hide->CheckCollisionAction.empty());
    plant->GetTransform()->SetPosition({10, 0, 0});
    plant->SetActive(true);
    EXPECT_EQ(hide->CheckCollisionAction.size(), 1u);
}

// A wall, and what hangs on it, hides while the camera stands behind its front or in its plane, and a controller
// switched on again decides at once.
TEST_F(GridParts, AWallHidesWithItsTouchWhileTheCameraSeesItsBack)
{
    const auto eye = SceneObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 1, 5});
    const auto wall = SceneObject::Create("Wall");
    const auto look = SceneObject::Create("Look", wall->GetTransform())->AddComponent<MeshRenderer>();
    const auto touch = SceneObject::Create("Touch", wall->GetTransform())->AddComponent<BoxCollider>();
    const auto solid = SceneObject::Create("Collider", wall->GetTransform())->AddComponent<BoxCollider>();
    // Added after the children, because the cache is expected to know its collider at once, before
    // any frame has run.
    const auto cache = wall->AddComponent<VisibilityCache>();
    EXPECT_EQ(cache->Collider, solid);
    const auto controller = wall->AddComponent<WallVisibilityController>();
    controller->CameraTransform = eye->GetTransform();
    controller->Targets = {cache};
    RunFrames(1);
    EXPECT_TRUE(look->IsEnabled()) << "in front";
    EXPECT_TRUE(touch->IsEnabled());

    // z = 0 lies exactly in the wall's plane, the boundary case, and it counts as not visible.
    eye->GetTransform()->SetPosition({3, 1, 0});
    RunFrames(1);
    EXPECT_FALSE(look->IsEnabled()) << "in the wall's plane";
    EXPECT_FALSE(touch->IsEnabled());
    EXPECT_TRUE(solid->IsEnabled()) << "what walkers go round stays";

    controller->SetEnabled(false);
    // With the controller off, visibility can be set by hand, and the wall shows although the
    // camera is still in its plane.
    controller->SetVisible(true);
    EXPECT_TRUE(look->IsEnabled());
    eye->GetTransform()->SetPosition({0, 1, -5});
    // Enabling decides from the camera's present position straight away, so the state set by hand
    // does not last until the next frame.
    controller->SetEnabled(true);
    EXPECT_FALSE(look->IsEnabled()) << "behind it, before any frame";
    EXPECT_FALSE(touch->IsEnabled());
}
