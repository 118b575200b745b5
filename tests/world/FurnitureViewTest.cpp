#include "world/furniture/FurnitureView.h"
#include "WorldTest.h"
#include "assets/vorn/VornRootComponent.h"
#include "bundles/loaders/AssetBundleTextureLoader.h"
#include "characters/materials/MaterialComponent.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/StyleTag.h"
#include "data/economy/Booster.h"
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "engine/Screen.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/script/TargetQuery.h"
#include "engine/script/VirtualFrames.h"
#include "features/contests/SnapShotCamPoint.h"
#include "features/orders/UnlockPopupViewModel.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/behaviour/Mind.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/gestures/Gesture.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/PressRecognizers.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/EventSystem.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/io/File.h"
#include "simulation/CharacterService.h"
#include "simulation/pets/PetActionPopover.h"
#include "simulation/pets/PetView.h"
#include "simulation/staff/StaffTaskManager.h"
#include "simulation/views/CharacterActionPopover.h"
#include "simulation/views/CharacterViewModel.h"
#include "support/FullDisk.h"
#include "support/game/Commits.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/AnimatedReward.h"
#include "ui/mainmenu/ChangeStateMessage.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureTypeIds.h"
#include "world/camera/CameraController.h"
#include "world/camera/HoldPressRecognizer.h"
#include "world/furniture/FurnitureController.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/LocationFollow.h"
#include "world/furniture/MaterialChanger.h"
#include "world/grid/BaseGridController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"
#include "world/list/FurnitureListView.h"
#include "world/list/FurnitureListViewModel.h"
#include "world/list/ModeGestureBehaviours.h"
#include "world/list/ModeViewDelegates.h"
#include "world/overlays/ActionPopoverSpacing.h"
#include "world/overlays/FurnitureActionPopover.h"
#include "world/overlays/FurnitureEditView.h"
#include "world/overlays/FurnitureInfoView.h"
#include "world/overlays/FurnitureStockPopover.h"
#include "world/overlays/WorldOverlay.h"
#include "world/shop/BoutiqueIndexer.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

/// The boutique's pieces as the scene shows them, each a cell of the real template on a real grid.
class FurnitureViewTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (const char* layer :
             {"Grid", "Wall", "Podium", "Editable", "Obstacle", "RenderTransparent", "WorldOverlay"})
            Layers::Define(layer);
        Vessa::Simulation::GridSystem::ClearInstance();
        Grid = Spawn(R"(<Object><RectGrid renderTo="10, 0, 10"/><BaseGridSystem size="10, 0, 10" grid="."/>
            <Object id="OccupiedMatrix"><TileMatrix rows="10" columns="10"/></Object></Object>)")
                   ->GetComponent<BaseGridSystem>();
        Grid->SetUpLayers(Brushes);
    }

    void TearDown() override
    {
        for (const auto& cell : Cells)
            DestroyNow(cell);
        WorldTest::TearDown();
        Vessa::Simulation::GridSystem::ClearInstance();
    }

    /// A cell for each loaded piece, in the list's order.
    void Show()
    {
        Load();
        const auto cell = Resources::Require<SceneObject>("Views/World/FurnitureView");
        for (const auto& piece : Service->FurnitureList) {
            const auto object = Instantiate(cell);
            object->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
            Cells.push_back(object);
        }
        RunFrames(1);
    }

    Handle<FurnitureView> ViewOf(int userFurnitureId) const { return Service->GetFurnitureView(userFurnitureId); }

    /// The floor under the grid, which takes the rays of a drag.
    void SpawnFloor() { Spawn(R"(<Object layer="Grid"><BoxCollider center="5, 0, 5" size="10, 0.02, 10"/></Object>)"); }

    /// The row moved to that place on the floor, and saved.
    static Ptr<DB::UserFurniture> Placed(Ptr<DB::UserFurniture> row, float x, float z)
    {
        row->PositionX = x, row->PositionZ = z;
        row->Save();
        return row;
    }

    /// The kind of the first piece is made a mannequin's, which stands on the decoration layer and on podiums.
    void MakeThePieceAMannequin() const
    {
        Data->GetFurniture(1)->CanAttachToPodium = true;
        Data->GetFurniture(1)->OccupiedLayer = BaseGridSystem::DecorationLayer;
    }

    /// The kind of the first piece is made a picture, which hangs on walls.
    void MakeThePieceAPicture() const
    {
        Data->GetFurniture(1)->CanAttachToWall = true;
        Data->GetFurniture(1)->OccupiedLayer = BaseGridSystem::WallDecorationLayer;
    }

    /// A picture (piece 1 of kind 1), wall-hung in the save as `hung` says, and a screen with a wall of its own (piece
    /// 2 of kind 3) at 5.5, 5.5 turned a quarter, shown over the floor.
    void ShowAPictureAndATurnedScreen(bool hung)
    {
        const auto picture = AddPiece(1, 1);
        picture->IsWallAttachedTo = hung;
        picture->Save();
        const auto screen = AddPiece(2, 3);
        screen->PositionX = 5.5f, screen->PositionZ = 5.5f;
        screen->RotationY = 90;
        screen->Save();
        Start();
        MakeThePieceAPicture();
        Data->GetFurniture(3)->HasWall = true;
        Show();
        SpawnFloor();
        RunFrames(1);
    }

    /// A frame of play, with the game's clock moving on by the frame as the game's tick moves it.
    void RunTickingFrame()
    {
        Dispatcher()->Run();
        RunFrames(1);
        Data->SetGameTime(Data->GameTime() + 1.0f / VirtualFrames::PerSecond);
    }

    /// A rig over art with four locators, one of them for props, and the given number of spots.
    Handle<FurnitureController> Rig(int spots)
    {
        std::string art = R"(<Object><FurnitureController/><Object id="Art"><Object id="Rack16">
            <Object id="Loc_03"/><Object id="Loc_01"/><Object id="Loc_bag_02"/><Object id="Loc_04"/></Object>)";
        for (int each = 1; each <= spots; ++each)
            art += fmt::format(R"(<Object id="Spot_0{}"/>)", each);
        art += "</Object></Object>";
        const auto rig = Spawn(art)->GetComponent<FurnitureController>();
        rig->FurnitureName = "Rack16";
        return rig;
    }

    OccupiedBrushSettings Brushes;
    Handle<BaseGridSystem> Grid;
    std::vector<Handle<SceneObject>> Cells;
};

TEST_F(FurnitureViewTest, ASnapshotPhotographsThePiecesArtFromTheScenesSnapshotPointUnderItsName)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto view = ViewOf(1);
    ASSERT_TRUE(view);
    view->ViewModel()->FurnitureNew->FurnitureInfo->FurnitureName = "Stool";
    // Without a snapshot point in the scene nothing is written.
    view->ViewModel()->SnapshotCommand.Execute();
    RunSeconds(0.3);
    EXPECT_FALSE(File::Exists(SnapShotCamPoint::PicturePath("Stool")));

    Spawn(R"(<Include template="scenes/parts/FurnitureSnapshot"/>)");
    const auto point = Scene::FindWithTag("FurnitureSnapshot")->GetComponent<SnapShotCamPoint>();
    view->ViewModel()->SnapshotCommand.Execute();
    EXPECT_EQ(point->Model, view->ArtModel());
    RunSeconds(0.3);
    EXPECT_TRUE(File::Exists(SnapShotCamPoint::PicturePath("Stool")));
}

TEST_F(FurnitureViewTest, APieceAndItsRowFindTheViewThatShowsThemNowAndNoneOnceItHasGone)
{
    AddPiece(1, 1);
    AddPiece(2, 15);
    Start();
    Show();
    const auto first = Cells[0]->GetComponent<FurnitureView>();
    const auto second = Cells[1]->GetComponent<FurnitureView>();
    const auto one = first->FurnitureNew();
    const auto two = second->FurnitureNew();
    const auto expect = [&](const Handle<FurnitureView>& ofOne, const Handle<FurnitureView>& ofTwo) {
        EXPECT_EQ(Service->GetFurnitureView(one), ofOne);
        EXPECT_EQ(Service->GetFurnitureView(one->UserFurniture), ofOne);
        EXPECT_EQ(ViewOf(one->UserFurnitureId()), ofOne);
        EXPECT_EQ(Service->GetFurnitureView(two), ofTwo);
        EXPECT_EQ(Service->GetFurnitureView(two->UserFurniture), ofTwo);
    };
    expect(first, second);
    expect(first, second);

    // The cells change places: each piece is found in the cell that shows it now.
    first->SetViewModel(New<FurnitureViewModel>(nullptr, two));
    second->SetViewModel(New<FurnitureViewModel>(nullptr, one));
    RunFrames(1);
    expect(second, first);

    DestroyNow(Cells[1]);
    Cells.pop_back();
    expect(nullptr, first);
}

TEST_F(FurnitureViewTest, TheSaveCommandsWriteWhatTheyAreGiven)
{
    AddPiece(1, 1);
    AddPiece(2, 15);
    Start();
    Show();
    const auto model = ViewOf(1)->ViewModel();
    model->SaveAttachedToCommand.Execute(2);
    EXPECT_EQ(Row(1)->AttachedToId.Get(), 2);
    model->SaveIsWallAttachedToCommand.Execute(true);
    EXPECT_TRUE(Row(1)->IsWallAttachedTo.Get());
    model->Position = Vector3(3.5f, 0, 2.5f);
    model->Rotation = Vector3(0, 134, 0);
    model->SaveFurnitureLocationCommand.Execute();
    EXPECT_FLOAT_EQ(Row(1)->PositionX.Get(), 3.5f);
    EXPECT_EQ(Row(1)->RotationY.Get(), 90) << "turned to the nearest quarter";
    model->SaveTextureTilingAndOffsetCommand.Execute(Value::From(Vector4{2, 1, 0.5f, 0}));
    EXPECT_EQ(model->TextureTilingAndOffset(), (Vector4{2, 1, 0.5f, 0}));
}

TEST_F(FurnitureViewTest, PuttingAllBackKeepsThePodiumUnderEveryPieceThatStays)
{
    AddPiece(1, 15);
    AddPiece(2, 1, 500, 0, 1);
    AddPiece(3, 15);
    AddPiece(4, 1);
    for (const int id : {1, 2, 3, 4})
        Row(id)->PositionX = float(id * 2) + 0.5f, Row(id)->PositionZ = 2.5f;
    Row(2)->PositionX = 2.5f;
    Start();
    Show();
    ASSERT_EQ(ViewOf(2)->Podium, ViewOf(1));
    // Sold out, it shows its bubble and stays, and so must what it stands on.
    ViewOf(2)->ViewModel()->State = FurniturePopoverState::SoldOut;

    Service->RemoveAllFurniture(false);
    std::vector<int> left;
    for (const auto& piece : Service->FurnitureList)
        left.push_back(piece->UserFurnitureId());
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Row(1));
    EXPECT_EQ(Row(2)->AttachedToId, 1);
}

TEST_F(FurnitureViewTest, APieceWritesItsFootprintOnceAndTakesExactlyThatAwayWhenPutBack)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 4.5f, Row(1)->PositionZ = 4.5f;
    Start();
    Show();
    EXPECT_EQ(Grid->GetCount(4, 4, BaseGridSystem::OccupiedLayer), BaseGridSystem::Registered);
    EXPECT_TRUE(Grid->IsOccupied(4, 4, 0));
    EXPECT_EQ(ViewOf(1)->GridController->OccupiedType, BaseGridSystem::Registered);

    // Picked up, it no longer blocks itself; put down, it blocks again. Its grid controller says with what weight.
    ViewOf(1)->ViewModel()->IsEdit = true;
    EXPECT_EQ(Grid->GetCount(4, 4, 0), BaseGridSystem::Free);
    EXPECT_EQ(ViewOf(1)->GridController->OccupiedType, BaseGridSystem::Free);
    EXPECT_FALSE(ViewOf(1)->ViewModel()->IsIntersect);
    ViewOf(1)->ViewModel()->IsEdit = false;
    EXPECT_EQ(Grid->GetCount(4, 4, 0), BaseGridSystem::Registered);
    EXPECT_EQ(ViewOf(1)->GridController->OccupiedType, BaseGridSystem::Registered);

    Service->RemoveFurniture(Loaded(1));
    EXPECT_EQ(Grid->GetCount(4, 4, 0), 0);
}

// A piece saved between squares stands on the grid from its first frame, and that is where a refused edit takes it
// back to; its squares are the ones it stands on.
TEST_F(FurnitureViewTest, APieceSavedBetweenSquaresSnapsToThemAsItStarts)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 4.2f, Row(1)->PositionZ = 3.7f;
    Start();
    Show();
    RunFrames(2);
    const auto view = ViewOf(1);
    const Vector3 at = view->GridController->Position();
    EXPECT_FLOAT_EQ(at.X, 4.5f);
    EXPECT_FLOAT_EQ(at.Z, 3.5f);
    EXPECT_EQ(Grid->GetCount(4, 3, BaseGridSystem::OccupiedLayer), BaseGridSystem::Registered);
    view->GridController->SetPosition({6.5f, 0, 6.5f});
    view->GridController->RestoreFromLastTransform();
    EXPECT_FLOAT_EQ(view->GridController->Position().X, 4.5f);
    EXPECT_FLOAT_EQ(view->GridController->Position().Z, 3.5f);
}

// A piece saved on a podium between two squares keeps the podium's locator as its place as it starts, and is saved
// there again when it is picked up and put down where it stands.
TEST_F(FurnitureViewTest, APieceOnAPodiumBetweenSquaresKeepsItsLocatorAsItStarts)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 18, f.FurnitureTypeId = 15, f.SizeX = 2, f.SizeZ = 1, f.HasPodium = true; });
    const auto podiumRow = Placed(AddPiece(1, 18), 3, 4.5f);
    const auto pieceRow = Placed(AddPiece(2, 1, 0, 0, 1), 3, 4.5f);
    Start();
    MakeThePieceAMannequin();
    Show();
    RunFrames(2);
    const auto view = ViewOf(2);
    ASSERT_EQ(view->Podium, ViewOf(1));
    const auto locator = ViewOf(1)->ContentView->FindDescendant("PodiumLoc_01");
    ASSERT_TRUE(locator);
    EXPECT_EQ(view->GridController->Position(), locator->Position()) << "on the locator, between the squares";
    view->ViewModel()->IsEdit = true;
    view->ViewModel()->IsEdit = false;
    RunFrames(1);
    EXPECT_FLOAT_EQ(Row(2)->PositionX, 3);
    EXPECT_FLOAT_EQ(Row(2)->PositionZ, 4.5f);
}

// A drag is told only while the piece may be dragged, and only for the finger that began it; without a grid the piece
// keeps whether it was blocked.
TEST_F(FurnitureViewTest, AGridControllerTellsTheDragOfTheFingerThatBeganItAndKeepsItsBlockWithoutAGrid)
{
    const auto camera = Spawn(R"(<Object tag="MainCamera" position="5, 10, -2" rotation="55, 0, 0"><Camera/></Object>)")
                            ->GetComponent<Camera>();
    const auto controller = SceneObject::Create("Piece")->AddComponent<BaseGridController>();
    controller->GridSystem = Grid;
    controller->Size = {1, 1, 3};
    controller->Place({0.5f, 0, 0.5f}, {0, 90, 0});
    EXPECT_EQ(controller->LastScale, (Vector3{3, 1, 1})) << "the place to return to keeps its turned size";
    controller->Size = Vector3::One;
    controller->Place({0.5f, 0, 0.5f}, {});
    RunFrames(1);
    int told = 0;
    const auto listening = controller->FingerDragged.Subscribe([&](const Ray&) { ++told; });
    const auto drag = New<DragGesture>();
    const auto finger = New<Finger>(), other = New<Finger>();
    const auto move = [&](const Ptr<Finger>& by, GesturePhase phase) {
        const Vector3 onScreen = camera->WorldToScreenPoint({4.5f, 0, 4.5f});
        by->Position = {onScreen.X, onScreen.Y};
        drag->Fingers.assign(1, by);
        drag->Phase = phase;
        controller->OnFingerDrag(drag);
    };

    move(finger, GesturePhase::Started);
    move(finger, GesturePhase::Updated);
    EXPECT_EQ(told, 0) << "dragging is not allowed yet";
    controller->AllowDragging = true;
    move(finger, GesturePhase::Updated);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(controller->IsDragging());
    move(other, GesturePhase::Updated);
    EXPECT_EQ(told, 1) << "another finger's drag";
    move(finger, GesturePhase::Ended);
    EXPECT_FALSE(controller->IsDragging());
    move(finger, GesturePhase::Updated);
    EXPECT_EQ(told, 2);
    controller->SetEnabled(false);
    EXPECT_FALSE(controller->IsDragging());
    controller->SetEnabled(true);

    Grid->AddOccupied({0.5f, 0, 0.5f}, Vector3::One, 0, BaseGridSystem::Registered);
    EXPECT_TRUE(controller->CheckIntersect());
    controller->GridSystem = nullptr;
    EXPECT_TRUE(controller->CheckIntersect());
    EXPECT_TRUE(controller->IsIntersect());
}

TEST_F(FurnitureViewTest, TheViewModelFollowsEveryChangeOfTheIntersectionNotOnlyThoseOfAMove)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 4.5f, Row(1)->PositionZ = 4.5f;
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    model->IsEdit = true;
    ASSERT_FALSE(model->IsIntersect);

    // Something else comes to stand on the lifted piece's square while it stays put; the recheck tells the bubble.
    const int layer = view->GridController->GridLayer;
    Grid->AddOccupied({4.5f, 0, 4.5f}, Vector3::One, layer, BaseGridSystem::Registered);
    ASSERT_TRUE(view->GridController->CheckIntersect());
    EXPECT_TRUE(model->IsIntersect);
    EXPECT_EQ(model->ShowFurnitureHints.Get(), layer == BaseGridSystem::ContainerLayer);
    Grid->SubtractOccupied({4.5f, 0, 4.5f}, Vector3::One, layer, BaseGridSystem::Registered);
    view->GridController->CheckIntersect();
    EXPECT_FALSE(model->IsIntersect);
    EXPECT_FALSE(model->ShowFurnitureHints);
}

TEST_F(FurnitureViewTest, AnEditWithoutADragKeepsThePieceOnItsWallAndADragOntoTheFloorTakesItOff)
{
    const auto hanging = AddPiece(1, 1);
    hanging->IsWallAttachedTo = true;
    hanging->Save();
    const auto room = Placed(AddPiece(2, 3), 6.5f, 6.5f);
    Start();
    Data->GetFurniture(1)->CanAttachToWall = true;
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    const auto dragTo = [&](float x, float z) { view->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };
    model->IsEdit = true;
    model->ChangeColorVariationCommand.Execute(Value::From(0));
    model->IsEdit = false;
    EXPECT_TRUE(Row(1)->IsWallAttachedTo);

    // Dragged onto the fitting room it overlaps and goes back, still on its wall, also for the next edit.
    model->IsEdit = true;
    dragTo(6.5f, 6.5f);
    ASSERT_TRUE(model->IsIntersect);
    EXPECT_FALSE(view->IsWallAttached());
    model->IsEdit = false;
    EXPECT_TRUE(view->IsWallAttached());
    model->IsEdit = true;
    model->ChangeColorVariationCommand.Execute(Value::From(0));
    model->IsEdit = false;
    EXPECT_TRUE(Row(1)->IsWallAttachedTo);

    // Put down on the free floor, it no longer hangs.
    model->IsEdit = true;
    dragTo(2.5f, 2.5f);
    model->IsEdit = false;
    EXPECT_FALSE(Row(1)->IsWallAttachedTo);
}

TEST_F(FurnitureViewTest, APieceForWallsOnlyFollowsNoDragOverTheFloor)
{
    AddPiece(1, 1);
    Start();
    Data->GetFurniture(1)->CanAttachToWall = true;
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto view = ViewOf(1);
    const auto dragTo = [&](float x, float z) { view->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };
    const Vector3 start = view->GridController->Position();
    view->CanAttachToWallOnly = true;
    view->ViewModel()->IsEdit = true;
    dragTo(2.5f, 2.5f);
    EXPECT_EQ(view->GridController->Position(), start) << "only a wall takes it";
    view->CanAttachToWallOnly = false;
    dragTo(2.5f, 2.5f);
    EXPECT_NE(view->GridController->Position(), start);
    view->ViewModel()->IsEdit = false;
}

// Dragged over a wall of the room, a picture hangs along the wall where the pointer is, a unit out from the wall's
// outer face, which lies its thickness outside the floor: on the square by the wall, facing the room.
TEST_F(FurnitureViewTest, APictureDraggedOverAWallHangsOnTheSquareByItFacingTheRoom)
{
    AddPiece(1, 1);
    Start();
    MakeThePieceAPicture();
    Show();
    SpawnFloor();
    struct Case {
        const char* Wall;
        Vector3 At;
        float Yaw;
        Ray Pointer;
        Vector3 Expected;
    };
    for (const auto& [name, at, yaw, pointer, expected] :
         {Case{"back", {5, 0, 10.18f}, 180, Ray{{3.2f, 1.5f, 5}, {0, 0, 1}}, {3.5f, 0, 9.5f}},
          Case{"left", {-0.18f, 0, 5}, 90, Ray{{5, 1.5f, 6.7f}, {-1, 0, 0}}, {0.5f, 0, 6.5f}}}) {
        const auto wall =
            Spawn(R"(<Object layer="Wall"><Wall/><BoxCollider center="0, 1.5, 0.09" size="10, 3, 0.18"/></Object>)");
        wall->GetTransform()->SetPosition(at);
        wall->GetTransform()->SetEulerAngles({0, yaw, 0});
        RunFrames(1);
        const auto view = ViewOf(1);
        view->ViewModel()->IsEdit = true;
        view->OnFingerDragged(pointer);
        EXPECT_EQ(view->GridController->Position(), expected) << name;
        EXPECT_NEAR(view->GridController->Rotation().Y, yaw, 0.01f) << name;
        EXPECT_EQ(view->WallAttachedTo(), Handle<Component>(wall->GetComponent<Wall>())) << name;
        EXPECT_TRUE(view->IsWallAttached()) << name;
        view->ViewModel()->IsEdit = false;
        EXPECT_TRUE(Row(1)->IsWallAttachedTo) << name;
        DestroyNow(wall);
    }
}

// A piece with a wall of its own takes what hangs on its place in front, turned as it is; hanging there is hanging
// on no wall of the boutique, so the wall flag is saved off.
TEST_F(FurnitureViewTest, APictureDraggedOverAScreenHangsOnItsPlaceInFront)
{
    ShowAPictureAndATurnedScreen(true);
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    const auto dragTo = [&](float x, float z) { view->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };

    model->IsEdit = true;
    dragTo(5.5f, 5.5f);
    EXPECT_EQ(view->GridController->Position(), (Vector3{6.5f, 0, 5.5f})) << "the square in front of the turned screen";
    EXPECT_NEAR(view->GridController->Rotation().Y, 90, 0.01f);
    EXPECT_FALSE(view->IsWallAttached());
    EXPECT_TRUE(view->IsHanging()) << "the screen decides its facing";
    model->IsEdit = false;
    EXPECT_FALSE(model->IsIntersect);
    EXPECT_FALSE(Row(1)->IsWallAttachedTo);
    EXPECT_EQ(Row(1)->PositionX, 6.5f);

    // Off the screen, over the floor, it is an ordinary piece again.
    model->IsEdit = true;
    dragTo(5.5f, 5.5f);
    dragTo(2.5f, 2.5f);
    EXPECT_EQ(view->GridController->Position(), (Vector3{2.5f, 0, 2.5f}));
    EXPECT_FALSE(view->IsHanging());
    model->IsEdit = false;
    EXPECT_FALSE(Row(1)->IsWallAttachedTo);
}

// Hung on a piece with a wall of its own, a picture is no passenger: the screen moved and turned leaves it where it
// was put, and nothing ties the two in the save. A save that did tie them opens with the picture where it stood.
TEST_F(FurnitureViewTest, APictureOnAScreenStaysWhereItWasPutWhenTheScreenMoves)
{
    ShowAPictureAndATurnedScreen(false);
    const auto picture = ViewOf(1);
    picture->ViewModel()->IsEdit = true;
    picture->OnFingerDragged(Ray{{5.5f, 10, 5.5f}, {0, -1, 0}});
    EXPECT_EQ(picture->WallAttachedTo(), Handle<Component>(ViewOf(2)));
    picture->ViewModel()->IsEdit = false;
    RunFrames(1);
    EXPECT_EQ(Row(1)->AttachedToId, 0);
    EXPECT_FALSE(Row(1)->IsWallAttachedTo);
    EXPECT_FALSE(picture->Podium);

    const auto holder = ViewOf(2);
    holder->ViewModel()->IsEdit = true;
    holder->OnFingerDragged(Ray{{3.5f, 10, 5.5f}, {0, -1, 0}});
    holder->ViewModel()->RotateFurnitureCommand.Execute();
    RunSeconds(0.5);
    holder->ViewModel()->IsEdit = false;
    RunFrames(1);
    EXPECT_NEAR(picture->ContentView->Position().X, 6.5f, 1e-4f);
    EXPECT_NEAR(picture->ContentView->Position().Z, 5.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Row(1)->PositionX, 6.5f);

    // An older save named the screen as what the picture hung on: it opens where it stood, on nothing.
    Row(1)->AttachedToId = 2;
    Row(1)->PositionX = 2.5f, Row(1)->PositionZ = 3.5f, Row(1)->RotationY = 270;
    Row(1)->Save();
    for (const auto& cell : std::exchange(Cells, {}))
        DestroyNow(cell);
    Service->UnloadFurniture();
    Show();
    RunFrames(1);
    EXPECT_FALSE(ViewOf(1)->Podium);
    EXPECT_FALSE(ViewOf(2)->Attachment);
    EXPECT_NEAR(ViewOf(1)->ContentView->Position().X, 2.5f, 1e-4f);
    EXPECT_NEAR(ViewOf(1)->ContentView->Position().Z, 3.5f, 1e-4f);
    EXPECT_NEAR(ViewOf(1)->ContentView->EulerAngles().Y, 270, 0.1f);
}

// Dragged, a piece's foot goes to the square under the pointer; over a podium it stands on the podium's locator,
// unaligned, and is saved as standing on it.
TEST_F(FurnitureViewTest, APieceDraggedOverAPodiumStandsOnItsLocatorUnaligned)
{
    const auto podiumRow = Placed(AddPiece(1, 15), 2.5f, 2.5f);
    const auto pieceRow = Placed(AddPiece(2, 1), 6.5f, 6.5f);
    Start();
    MakeThePieceAMannequin();
    Show();
    SpawnFloor();
    const auto podium = ViewOf(1);
    Spawn(R"(<Object layer="Podium"><BoxCollider center="0, 0.3, 0" size="1, 0.1, 1"/></Object>)",
          podium->GetTransform())
        ->GetTransform()
        ->SetPosition({2.5f, 0, 2.5f});
    RunFrames(1);
    const auto view = ViewOf(2);
    const auto model = view->ViewModel();
    const auto ray = [](float x, float z) { return Ray{{x, 10, z}, {0, -1, 0}}; };

    model->IsEdit = true;
    view->OnFingerDragged(ray(5.5f, 7.5f));
    EXPECT_EQ(view->GridController->Position(), (Vector3{5.5f, 0, 7.5f})) << "on the square under the finger";
    view->OnFingerDragged(ray(2.5f, 2.5f));
    EXPECT_EQ(view->Podium, podium);
    const auto top = podium->ContentView->FindDescendant("PodiumLoc_01");
    ASSERT_TRUE(top);
    EXPECT_EQ(view->GridController->Position(), top->Position()) << "on the podium's locator, unaligned";
    model->IsEdit = false;
    EXPECT_FALSE(model->IsIntersect);
    EXPECT_EQ(view->Podium, podium);
    EXPECT_EQ(Row(2)->AttachedToId, Row(1)->UserFurnitureId);
}

// A podium whose art brings no plate nor locator of its own gets a thin plate over its footprint at its foot and a
// locator on the top of its art, over the pivot; the markers over a footprint odd one way and even the other stand
// half a square along the even side. Focused, its touch box takes gestures and its plate lets rays through.
TEST_F(FurnitureViewTest, APodiumsArtGetsItsPlateLocatorAndMarkersWhereTheyBelong)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 18, f.FurnitureTypeId = 15, f.SizeX = 2, f.SizeZ = 1, f.HasPodium = true; });
    const auto row = Placed(AddPiece(1, 18), 3, 4.5f);
    Start();
    Show();
    const auto view = ViewOf(1);
    ASSERT_TRUE(view->BoundsTop() && view->BoundsCenter()) << "the placeholder art is drawn";
    const float height = view->BoundsTop()->LocalPosition().Y;
    EXPECT_GT(height, 0.1f);
    EXPECT_EQ(view->BoundsTop()->LocalPosition(), (Vector3{0.5f, height, 0}));
    EXPECT_EQ(view->BoundsCenter()->LocalPosition(), (Vector3{0.5f, height / 2, 0}));
    const auto locator = view->ContentView->FindDescendant("PodiumLoc_01");
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->LocalPosition(), (Vector3{0, height, 0}));
    const auto plate = view->ContentView->FindDescendant("Podium");
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->Parent(), view->ArtRoot());
    const auto box = plate->GetObject()->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsTrigger);
    EXPECT_EQ(box->Center, (Vector3{0, 0.01f, 0}));
    EXPECT_EQ(box->Size, (Vector3{2, 0.02f, 1}));
    EXPECT_EQ(plate->GetObject()->Layer(), Layers::Find("Podium"));

    const auto touch = view->ContentView->FindDescendant("Touch");
    ASSERT_TRUE(touch && touch->GetObject()->GetComponent<BoxCollider>());
    const int layer = touch->GetObject()->Layer();
    view->SetFocused(true);
    EXPECT_EQ(touch->GetObject()->Layer(), Layers::Find("Editable"));
    EXPECT_EQ(plate->GetObject()->Layer(), Layers::IgnoreRaycast);
    view->SetFocused(false);
    EXPECT_EQ(touch->GetObject()->Layer(), layer);
    EXPECT_EQ(plate->GetObject()->Layer(), Layers::Find("Podium"));
}

// A piece dropped anywhere over a podium's top goes to the podium's locator as it stands, off the grid's squares; over
// the podium it already stands on, it stays put.
TEST_F(FurnitureViewTest, APieceOnAPodiumStandsOnItsLocatorAndStaysPutOverItsOwnPodium)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 18, f.FurnitureTypeId = 15, f.SizeX = 2, f.SizeZ = 1, f.HasPodium = true; });
    const auto podiumRow = Placed(AddPiece(1, 18), 3, 4.5f);
    const auto pieceRow = Placed(AddPiece(2, 1), 7.5f, 7.5f);
    Start();
    MakeThePieceAMannequin();
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto podium = ViewOf(1);
    const auto view = ViewOf(2);
    const auto locator = podium->ContentView->FindDescendant("PodiumLoc_01");
    ASSERT_TRUE(locator);
    const auto dragTo = [&](float x, float z) { view->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };

    view->ViewModel()->IsEdit = true;
    dragTo(2.5f, 4.5f);
    ASSERT_EQ(view->Podium, podium);
    EXPECT_EQ(view->GridController->Position(), locator->Position());
    EXPECT_EQ(view->GridController->Position().X, 3) << "between two squares, as the locator stands";
    dragTo(3.5f, 4.5f);
    EXPECT_EQ(view->Podium, podium);
    EXPECT_EQ(view->GridController->Position(), locator->Position()) << "over its own podium it does not move";
    dragTo(7.5f, 7.5f);
    EXPECT_FALSE(view->Podium);
    EXPECT_EQ(view->GridController->Position(), (Vector3{7.5f, 0, 7.5f}));
    view->ViewModel()->IsEdit = false;
}

// A footprint odd one way and even the other turns about its middle: the pivot moves by the difference of the turned
// half squares, so four turns bring it back where it began. A square one stays where it is.
TEST_F(FurnitureViewTest, ATurnedPieceKeepsTheMiddleOfItsFootprint)
{
    Add<DB::Furniture>([](auto& f) { f.FurnitureId = 17, f.FurnitureTypeId = 1, f.SizeX = 2, f.SizeZ = 1; });
    const auto wide = Placed(AddPiece(1, 17), 3, 4.5f);
    const auto square = Placed(AddPiece(2, 1), 7.5f, 7.5f);
    Start();
    Show();
    const auto turn = [&](int piece) {
        const auto model = ViewOf(piece)->ViewModel();
        model->RotateFurnitureCommand.Execute();
        return ViewOf(piece)->GridController->Position();
    };
    ViewOf(1)->ViewModel()->IsEdit = true;
    EXPECT_EQ(turn(1), (Vector3{2.5f, 0, 4}));
    EXPECT_EQ(Grid->GetCount(2, 3, 0) + Grid->GetCount(2, 4, 0), 2 * BaseGridSystem::Free) << "two squares along z";
    EXPECT_EQ(turn(1), (Vector3{2, 0, 4.5f}));
    EXPECT_EQ(turn(1), (Vector3{2.5f, 0, 5}));
    EXPECT_EQ(turn(1), (Vector3{3, 0, 4.5f}));
    ViewOf(1)->ViewModel()->IsEdit = false;
    ViewOf(2)->ViewModel()->IsEdit = true;
    EXPECT_EQ(turn(2), (Vector3{7.5f, 0, 7.5f}));
    ViewOf(2)->ViewModel()->IsEdit = false;
}

// A turn that leaves a piece overlapping another is undone when the piece is put down: it turns back about the middle
// of its footprint and then stands where it was saved, not half a turn's shift beside it.
TEST_F(FurnitureViewTest, APieceTurnedOntoAnotherGoesBackWhereItStood)
{
    Add<DB::Furniture>([](auto& f) { f.FurnitureId = 17, f.FurnitureTypeId = 1, f.SizeX = 2, f.SizeZ = 1; });
    const auto wide = Placed(AddPiece(1, 17), 3, 4.5f);
    const auto blocker = Placed(AddPiece(2, 1), 2.5f, 3.5f);
    Start();
    Show();
    const auto view = ViewOf(1);
    view->ViewModel()->IsEdit = true;
    view->ViewModel()->RotateFurnitureCommand.Execute();
    ASSERT_EQ(view->GridController->Position(), (Vector3{2.5f, 0, 4}));
    ASSERT_TRUE(view->ViewModel()->IsIntersect) << "the turned footprint covers the other piece's square";
    view->ViewModel()->IsEdit = false;
    EXPECT_EQ(view->GridController->Position(), (Vector3{3, 0, 4.5f}));
    EXPECT_NEAR(view->GridController->Rotation().Y, 0, 0.01f);
    EXPECT_EQ(Grid->GetCount(2, 4, 0), BaseGridSystem::Registered);
    EXPECT_EQ(Grid->GetCount(3, 4, 0), BaseGridSystem::Registered);
    EXPECT_EQ(Grid->GetCount(2, 3, 0), BaseGridSystem::Registered) << "only the other piece stands there";
    EXPECT_EQ(Grid->GetCount(4, 4, 0), 0);
    EXPECT_EQ(Row(1)->PositionX.Get(), 3);
    EXPECT_EQ(Row(1)->RotationY.Get(), 0);
}

// A piece that goes back where it stood also looks as it was saved: the flip and the shift it was given in the edit go
// with the place, so that what shows is what the next start shows.
TEST_F(FurnitureViewTest, APieceThatGoesBackLosesTheFlipAndShiftOfItsEdit)
{
    Add<DB::Furniture>([](auto& f) { f.FurnitureId = 17, f.FurnitureTypeId = 1, f.SizeX = 2, f.SizeZ = 1; });
    const auto wide = AddPiece(1, 17);
    wide->PositionX = 3, wide->PositionZ = 4.5f;
    wide->TextureTilingAndOffsetX = -1, wide->TextureTilingAndOffsetY = 1;
    wide->TextureTilingAndOffsetZ = 0.75f, wide->TextureTilingAndOffsetW = -0.2f;
    wide->Save();
    const auto blocker = Placed(AddPiece(2, 1), 2.5f, 3.5f);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    const auto changer = model->Changer();
    ASSERT_TRUE(changer);
    const Vector4 saved{-1, 1, 0.75f, -0.2f};
    ASSERT_EQ(changer->GetTextureTilingAndOffset(), saved);

    model->IsEdit = true;
    model->FlipCommand.Execute();
    model->StickerDownCommand.Execute();
    ASSERT_NE(changer->GetTextureTilingAndOffset(), saved);
    model->RotateFurnitureCommand.Execute();
    ASSERT_TRUE(model->IsIntersect);
    model->IsEdit = false;
    EXPECT_EQ(changer->GetTextureTilingAndOffset(), saved);
    EXPECT_EQ(model->TextureTilingAndOffset(), saved);

    // The next edit, put down where it stands, saves the look it shows.
    model->IsEdit = true;
    model->IsEdit = false;
    EXPECT_EQ(changer->GetTextureTilingAndOffset(), saved);
    EXPECT_FLOAT_EQ(Row(1)->TextureTilingAndOffsetX, -1);
    EXPECT_FLOAT_EQ(Row(1)->TextureTilingAndOffsetZ, 0.75f);
    EXPECT_FLOAT_EQ(Row(1)->TextureTilingAndOffsetW, -0.2f);
}

// A drag just after a turn moves the piece without cutting the turn short.
TEST_F(FurnitureViewTest, APieceDraggedWhileItTurnsEndsTheTurn)
{
    AddPiece(1, 1);
    Start();
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto view = ViewOf(1);
    view->ViewModel()->IsEdit = true;
    view->ViewModel()->RotateFurnitureCommand.Execute();
    view->OnFingerDragged(Ray{{4.5f, 10, 4.5f}, {0, -1, 0}});
    RunSeconds(0.5);
    EXPECT_LT(Quaternion::Angle(view->ContentView->Rotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
    EXPECT_NEAR(view->ContentView->Position().X, 4.5f, 1e-4f);
    EXPECT_NEAR(view->ContentView->Position().Z, 4.5f, 1e-4f);
    view->ViewModel()->IsEdit = false;
}

// A turn goes to the piece's grid controller, which turns the piece in the scene and reports the angle back, a quarter
// further each time, whether or not the piece is being edited.
TEST_F(FurnitureViewTest, ATurnTurnsTheGridControllerAndComesBackToTheModel)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    model->RotateFurnitureCommand.Execute();
    EXPECT_NEAR(view->GridController->Rotation().Y, 90, 0.01f);
    EXPECT_NEAR(model->Rotation.Y, 90, 0.01f);
    model->RotateFurnitureCommand.Execute();
    EXPECT_NEAR(model->Rotation.Y, 180, 0.01f);
    RunSeconds(0.5);
    EXPECT_LT(Quaternion::Angle(view->ContentView->Rotation(), Quaternion::Euler(0, 180, 0)), 0.1f);
}

// What stands on a podium moves and turns with it while the podium is dragged, is saved where it was taken when the
// podium is put down, and goes back with it when the podium cannot stay.
TEST_F(FurnitureViewTest, APiecesOnAPodiumMovesAndTurnsWithItAndIsSavedWhereItWasPutDown)
{
    AddPiece(1, 15);
    AddPiece(2, 1, 0, 0, 1);
    AddPiece(3, 3);
    for (const int id : {1, 2})
        Row(id)->PositionX = 2.5f, Row(id)->PositionZ = 2.5f;
    Row(3)->PositionX = 7.5f, Row(3)->PositionZ = 2.5f;
    Start();
    MakeThePieceAMannequin();
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto podium = ViewOf(1);
    const auto passenger = ViewOf(2);
    ASSERT_EQ(passenger->Podium, podium);
    // Its follower holds it to the podium's locator, on the podium's top.
    ASSERT_TRUE(passenger->LocationFollow);
    EXPECT_TRUE(passenger->LocationFollow->IsEnabled());
    ASSERT_TRUE(passenger->LocationFollow->Target);
    EXPECT_EQ(passenger->LocationFollow->Target->Name(), "PodiumLoc_01");
    EXPECT_NEAR(passenger->ContentView->Position().Y, passenger->LocationFollow->Target->Position().Y, 1e-4f);
    const auto dragTo = [&](float x, float z) { podium->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };
    const auto shownAt = [&] {
        const Vector3 at = passenger->ContentView->Position();
        return Vector3{at.X, 0, at.Z};
    };
    const auto passengerSquare = [&](int x, int z) { return Grid->GetCount(x, z, BaseGridSystem::DecorationLayer); };
    const int onPodium = passengerSquare(2, 2);

    podium->ViewModel()->IsEdit = true;
    dragTo(5.5f, 6.5f);
    podium->ViewModel()->RotateFurnitureCommand.Execute();
    RunSeconds(0.5);
    EXPECT_EQ(shownAt(), (Vector3{5.5f, 0, 6.5f}));
    EXPECT_NEAR(passenger->ContentView->Rotation().EulerAngles().Y, 90, 0.1f) << "it turns with the podium";
    EXPECT_EQ(passenger->GridController->Position().X, 2.5f) << "nothing is saved while it moves";
    EXPECT_EQ(passenger->GridController->Position().Z, 2.5f);
    podium->ViewModel()->IsEdit = false;
    RunFrames(1);
    EXPECT_FLOAT_EQ(Row(2)->PositionX, 5.5f);
    EXPECT_FLOAT_EQ(Row(2)->PositionZ, 6.5f);
    EXPECT_EQ(Row(2)->RotationY, 90);
    EXPECT_EQ(passengerSquare(5, 6), onPodium) << "its footprint is where it stands";
    EXPECT_EQ(passengerSquare(2, 2), 0);

    // Dropped where it cannot stay, the podium goes back and takes what stands on it along, unsaved.
    podium->ViewModel()->IsEdit = true;
    dragTo(7.5f, 2.5f);
    ASSERT_TRUE(podium->ViewModel()->IsIntersect);
    podium->ViewModel()->IsEdit = false;
    RunSeconds(0.5);
    EXPECT_EQ(shownAt(), (Vector3{5.5f, 0, 6.5f}));
    EXPECT_FLOAT_EQ(Row(2)->PositionX, 5.5f);
    EXPECT_EQ(passengerSquare(5, 6), onPodium);
}

// In the physics mode a piece on a podium is held to the podium's locator by a joint, its solid copies of its touch
// boxes off while it is held; lifted for its own edit it lets go.
TEST_F(FurnitureViewTest, InThePhysicsModeAPieceOnAPodiumIsHeldByAJoint)
{
    AddPiece(1, 15);
    AddPiece(2, 1, 0, 0, 1);
    for (const int id : {1, 2})
        Row(id)->PositionX = 2.5f, Row(id)->PositionZ = 2.5f;
    Start();
    Game->UsePhysics = true;
    MakeThePieceAMannequin();
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto podium = ViewOf(1);
    const auto passenger = ViewOf(2);
    ASSERT_EQ(passenger->Podium, podium);
    const auto locator = podium->ContentView->FindDescendant("PodiumLoc_01");
    ASSERT_TRUE(locator);
    const auto body = locator->GetObject()->GetComponent<Body>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->IsKinematic);
    ASSERT_TRUE(passenger->IsFollowing());
    ASSERT_TRUE(passenger->FixedJoint);
    EXPECT_EQ(passenger->FixedJoint->ConnectedBody, body);
    EXPECT_FALSE(passenger->LocationFollow->IsEnabled()) << "the joint holds it, not the follower";
    ASSERT_FALSE(passenger->PhysicalObjectColliders.empty());
    for (const auto& solid : passenger->PhysicalObjectColliders) {
        EXPECT_EQ(solid->GetObject()->Name(), "PhysicalObject");
        EXPECT_FALSE(solid->IsTrigger);
        EXPECT_FALSE(solid->IsEnabled()) << "off while it is held";
    }
    passenger->ViewModel()->IsEdit = true;
    RunFrames(1);
    EXPECT_FALSE(passenger->FixedJoint) << "lifted, it lets go";
    for (const auto& solid : passenger->PhysicalObjectColliders)
        EXPECT_TRUE(solid->IsEnabled());
    passenger->ViewModel()->IsEdit = false;
    RunFrames(1);
    EXPECT_TRUE(passenger->FixedJoint) << "put back on the podium, it is held again";
}

TEST_F(FurnitureViewTest, APiecePutBackWhileItIsStockedGivesTheOrderBackToItsSlot)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto slot = New<DB::UserSlot>();
    slot->ProductId = 500;
    slot->SlotState = DB::SlotState::IsReady;
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    list->UserSlot = slot;
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    model->StockCommand.Execute();
    EXPECT_EQ(slot->SlotState, DB::SlotState::IsStocking);

    Service->RemoveFurniture(Loaded(1));
    for (int frame = 0; frame < 400; ++frame)
        RunTickingFrame();
    EXPECT_EQ(slot->SlotState, DB::SlotState::IsReady);
    EXPECT_EQ(slot->ProductId, 500) << "the order is not lost";
    list->Dispose();
}

TEST_F(FurnitureViewTest, AStockingThatFailsAfterItStartedLeavesThePieceEmptyAndItsSquaresAsTheyWere)
{
    // A rack that can carry a podium's load: a product on it blocks what would stand there.
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 16, f.FurnitureTypeId = 1, f.SizeX = f.SizeZ = 1, f.HasPodium = true; });
    AddPiece(1, 16);
    Row(1)->PositionX = 4.5f, Row(1)->PositionZ = 4.5f;
    Start();
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    Cells.push_back(Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView")));
    Cells.back()->GetComponent<FurnitureView>()->SetViewModel(model);
    RunFrames(1);
    const auto counts = [this] {
        std::vector<int> layers;
        for (const int layer :
             {BaseGridSystem::OccupiedLayer, BaseGridSystem::DecorationLayer, BaseGridSystem::ContainerLayer})
            layers.push_back(Grid->GetCount(4, 4, layer));
        return layers;
    };
    const std::vector<int> empty = counts();
    const auto slot = New<DB::UserSlot>();
    slot->ProductId = 500;
    slot->SlotState = DB::SlotState::IsReady;
    const auto stockWith = [&] {
        list->UserSlot = slot;
        model->StockCommand.Execute();
        const auto& waiting = Game->CharacterService->StaffTasks()->WaitingList();
        EXPECT_FALSE(waiting.empty()) << "nobody on the floor yet, so the task waits";
        return waiting.empty() ? nullptr : waiting.back();
    };

    // The staff set out and the order begins to show; then the piece cannot be reached after all.
    auto task = stockWith();
    ASSERT_TRUE(task);
    task->DoStartAction();
    EXPECT_EQ(model->DisplayProduct.Get(), Data->GetProduct(500));
    EXPECT_NE(counts(), empty);
    task->DoFailureAction();
    for (int frame = 0; frame < 30; ++frame)
        Dispatcher()->Run(), RunFrames(1);
    EXPECT_FALSE(model->DisplayProduct.Get()) << "the piece shows what it holds: nothing";
    EXPECT_EQ(counts(), empty);
    EXPECT_EQ(slot->SlotState, DB::SlotState::IsReady);
    EXPECT_FALSE(Loaded(1)->IsStocking);

    // Stocked again, and this time sold out and cleared, its squares come back free.
    Game->CharacterService->CanSelectCharacter = true;
    task = stockWith();
    ASSERT_TRUE(task);
    task->DoStartAction();
    for (int frame = 0; frame < 400 && Loaded(1)->IsStocking; ++frame)
        RunTickingFrame();
    ASSERT_EQ(Row(1)->ProductId, 500);
    Loaded(1)->OnSaleQuantity = 0;
    model->CleanUpFurniture();
    RunFrames(1);
    EXPECT_FALSE(model->DisplayProduct.Get());
    EXPECT_EQ(counts(), empty) << "as many product footprints taken away as were written";
    Game->CharacterService->Destroy();
    list->Dispose();
}

// A stocking whose commit fails, as on a full disk, leaves the rack, its order and the experience as the save has them:
// a rack left showing itself full would sell, and save, stock that the save never held. With room again the same order
// stocks it.
TEST_F(FurnitureViewTest, AStockingWhoseSaveFailsLeavesTheRackItsOrderAndTheExperienceAsTheSaveHasThem)
{
    AddPiece(1, 1);
    Add<DB::UserSlot>([](DB::UserSlot& slot) { slot.SlotId = 1, slot.ProductId = 500; });
    Start();
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Game->CharacterService->CanSelectCharacter = true;
    Load();
    Data->GetProduct(500)->OrderXpGain = 3;
    Data->CreateUserAsset(500, Data->GameTime());
    const int xp = Data->UserData()->UserXp;
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(slot);
    const auto stock = [&] {
        slot->SlotState = DB::SlotState::IsReady;
        list->UserSlot = slot;
        model->StockCommand.Execute();
        const auto& waiting = Game->CharacterService->StaffTasks()->WaitingList();
        ASSERT_FALSE(waiting.empty());
        waiting.back()->DoStartAction();
    };

    stock();
    bool failed = false;
    {
        const FullDisk full(1000);
        for (int frame = 0; frame < 400 && Loaded(1)->IsStocking; ++frame)
            RunTickingFrame();
    }
    for (const std::string& fault : Faults::Take())
        failed = failed || fault.find("SQLiteException") != std::string::npos;
    ASSERT_TRUE(failed) << "the stocking's commit reached the full disk";
    RunFrames(2);
    EXPECT_EQ(Row(1)->ProductId, 0);
    EXPECT_EQ(Loaded(1)->OnSaleProductId, 0);
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 0);
    EXPECT_FALSE(Loaded(1)->IsStocking);
    EXPECT_FALSE(model->DisplayProduct.Get()) << "the rack shows what it holds: nothing";
    EXPECT_EQ(model->DisplayQuantity, 0);
    EXPECT_EQ(slot->ProductId, 500) << "the order waits in its slot";
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsReady);
    EXPECT_EQ(Data->UserData()->UserXp.Get(), xp);

    stock();
    for (int frame = 0; frame < 400 && Loaded(1)->IsStocking; ++frame)
        RunTickingFrame();
    EXPECT_EQ(Row(1)->ProductId, 500);
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 12);
    EXPECT_EQ(model->DisplayProduct.Get(), Data->GetProduct(500));
    EXPECT_EQ(slot->ProductId, 0);
    EXPECT_EQ(Data->UserData()->UserXp.Get(), xp + 3);
    Game->CharacterService->Destroy();
    list->Dispose();
}

// A stocking is saved before the quests hear of it: a task's step that the save refuses then leaves the task as the
// save holds it, while the rack keeps its stock and its bubble shows what the stocking earned.
TEST_F(FurnitureViewTest, AStockingWhoseQuestStepCannotBeSavedKeepsItsStockAndShowsItsReward)
{
    AddPiece(1, 1);
    Add<DB::UserSlot>([](DB::UserSlot& slot) { slot.SlotId = 1, slot.ProductId = 500; });
    Add<DB::Quest>([](DB::Quest& quest) {
        quest.QuestId = 50, quest.Title = "Quest 50", quest.MaxVipLevel = 99, quest.MaxDays = 9999;
        quest.UnlockType = "none";
    });
    Add<DB::Task>([](DB::Task& task) {
        task.TaskId = 11, task.QuestId = 50, task.VariableN = 5, task.VariableS = "0";
        task.TaskType = std::to_string(static_cast<int>(DB::TaskCode::StockProductBrand));
    });
    Start();
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Game->CharacterService->CanSelectCharacter = true;
    Load();
    const auto quests = New<Korrin::Services::QuestService>(Data);
    quests->Preload();
    quests->DoPreload2ndStage();
    Game->SetQuestService(quests);
    quests->AddQuest(50);
    RunFrames(3);
    ASSERT_TRUE(quests->GetTask(11));
    Data->GetProduct(500)->OrderXpGain = 3;
    Data->CreateUserAsset(500, Data->GameTime());
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    const auto slot = Data->GetUserSlot(1);
    ASSERT_TRUE(slot);
    int shown = 0;
    const auto heard = model->ShowRewardRequest.Subscribe(
        [&](const FurnitureViewModel::Reward& reward) { shown += reward.TotalXpGain(); });
    slot->SlotState = DB::SlotState::IsReady;
    list->UserSlot = slot;
    model->StockCommand.Execute();
    const auto& waiting = Game->CharacterService->StaffTasks()->WaitingList();
    ASSERT_FALSE(waiting.empty());
    waiting.back()->DoStartAction();
    {
        const RefusedCommits refused(Data, {"user_task"});
        for (int frame = 0; frame < 400 && Loaded(1)->IsStocking; ++frame)
            RunTickingFrame();
        EXPECT_EQ(refused.Refused(), 1);
    }
    bool failed = false;
    for (const std::string& fault : Faults::Take())
        failed = failed || fault.find("SQLiteException") != std::string::npos;
    EXPECT_TRUE(failed) << "the failed step is told";
    EXPECT_EQ(Row(1)->ProductId, 500);
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 12);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(quests->GetTask(11)->GetFulFill(), 0);
    EXPECT_EQ(Data->Connection()->ExecuteScalar<int>("select fulfill_count from user_task where task_id = 11"), 0);
    Game->CharacterService->Destroy();
    list->Dispose();
}

// A sold-out rack whose clearing cannot be saved keeps its product and its button in play, as the save does, and pays
// nothing, though the write that fails is the statistics' after the coins were counted; once there is room it is
// cleared and paid once.
TEST_F(FurnitureViewTest, AClearingWhoseSaveFailsLeavesTheSoldOutRackAndTheCoinsAsTheSaveHasThem)
{
    AddPiece(1, 1, 500, 0);
    Start();
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    Cells.push_back(Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView")));
    Cells.back()->GetComponent<FurnitureView>()->SetViewModel(model);
    RunFrames(1);
    const int coins = Data->UserData()->UserCoin;
    const auto soldOut = model->State.Get();
    ASSERT_TRUE(Loaded(1)->HasProductCleanUp());
    {
        const FullDisk full(1000);
        EXPECT_THROW(model->CleanUpFurniture(), SQLite::SQLiteException);
    }
    EXPECT_EQ(Row(1)->ProductId, 500);
    EXPECT_EQ(Loaded(1)->OnSaleProductId, 500) << "the rack in play still holds the sold-out product";
    EXPECT_TRUE(Loaded(1)->HasProductCleanUp());
    EXPECT_EQ(model->DisplayProduct.Get(), Data->GetProduct(500));
    EXPECT_EQ(model->State.Get(), soldOut) << "its button asks for the clearing again";
    EXPECT_EQ(Data->UserData()->UserCoin.Get(), coins);

    model->CleanUpFurniture();
    EXPECT_EQ(Row(1)->ProductId, 0);
    EXPECT_EQ(Loaded(1)->OnSaleProductId, 0);
    EXPECT_GT(Data->UserData()->UserCoin.Get(), coins);
    list->Dispose();
}

TEST_F(FurnitureViewTest, AnEmptyDisplayOrdersOnATapUntilTheStaffBeginToFillItByTheGameClock)
{
    AddPiece(1, 1);
    Start();
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Game->CharacterService->CanSelectCharacter = true;
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto model = New<FurnitureViewModel>(list, Loaded(1));
    EXPECT_TRUE(model->CanPerformAction()) << "empty, a tap opens the order screen";
    const auto slot = New<DB::UserSlot>();
    slot->ProductId = 500;
    slot->SlotState = DB::SlotState::IsReady;
    list->UserSlot = slot;
    model->StockCommand.Execute();
    const auto& waiting = Game->CharacterService->StaffTasks()->WaitingList();
    ASSERT_FALSE(waiting.empty());
    const auto task = waiting.back();
    EXPECT_TRUE(model->CanPerformAction()) << "while the staff are on their way it still shows nothing";

    task->DoStartAction();
    EXPECT_FALSE(model->CanPerformAction()) << "being filled, a tap tells what is coming";
    // The fill is measured by the game's clock: while it stands, the piece goes on filling however long it waits.
    for (int frame = 0; frame < 8 * VirtualFrames::PerSecond; ++frame)
        Dispatcher()->Run(), RunFrames(1);
    EXPECT_TRUE(Loaded(1)->IsStocking);
    EXPECT_EQ(Row(1)->ProductId, 0);
    for (int frame = 0; frame < 400 && Loaded(1)->IsStocking; ++frame)
        RunTickingFrame();
    ASSERT_EQ(Row(1)->ProductId, 500);
    EXPECT_FALSE(model->CanPerformAction());
    Game->CharacterService->Destroy();
    list->Dispose();
}

TEST_F(FurnitureViewTest, AProductOnAPodiumPieceLeavesTheGridWhileThePieceIsMovedAndComesBackWithIt)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 16, f.FurnitureTypeId = 1, f.SizeX = f.SizeZ = 1, f.HasPodium = true; });
    AddPiece(1, 16, 500, 5);
    Row(1)->PositionX = 4.5f, Row(1)->PositionZ = 4.5f;
    Start();
    Show();
    SpawnFloor();
    RunFrames(1);
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    const auto dragTo = [&](float x, float z) { view->OnFingerDragged(Ray{{x, 10, z}, {0, -1, 0}}); };
    ASSERT_TRUE(model->DisplayProduct.Get());
    const auto counts = [this](int x, int z) {
        std::vector<int> layers;
        for (const int layer :
             {BaseGridSystem::OccupiedLayer, BaseGridSystem::DecorationLayer, BaseGridSystem::ContainerLayer})
            layers.push_back(Grid->GetCount(x, z, layer));
        return layers;
    };
    using G = BaseGridSystem;
    const std::vector<int> placed{G::Registered, G::PodiumModifier, G::PodiumModifier};
    const std::vector<int> withProduct{G::Registered * 2, G::PodiumModifier + G::Registered,
                                       G::PodiumModifier + G::Registered};
    EXPECT_EQ(counts(4, 4), withProduct);

    // Picked up, the piece weighs as edited and its product is not on the grid; it follows the piece on the way.
    model->IsEdit = true;
    EXPECT_EQ(counts(4, 4), (std::vector<int>{G::Free, G::PodiumModifier, G::PodiumModifier}));
    dragTo(2.5f, 2.5f);
    // Sold out while it is held: nothing of the product is taken from squares it was never written on.
    model->DisplayProduct = nullptr;
    model->IsEdit = false;
    EXPECT_EQ(counts(4, 4), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(counts(2, 2), placed);

    // Stocked again and moved once more, the product comes down with the piece where it is put.
    model->DisplayProduct = Data->GetProduct(500);
    EXPECT_EQ(counts(2, 2), withProduct);
    model->IsEdit = true;
    dragTo(6.5f, 6.5f);
    model->IsEdit = false;
    EXPECT_EQ(counts(2, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(counts(6, 6), withProduct);
}

TEST_F(FurnitureViewTest, DirtComesAtMostOnceAMinuteAndCleaningPaysAndClearsIt)
{
    AddPiece(1, 1);
    Start();
    Show();
    Player()->UserLevel = 10;
    Random::Shared().Seed(3);
    const auto model = ViewOf(1)->ViewModel();
    float now = 100;
    Data->SetGameTime(now);
    Service->UpdateFurnitureViewModelState();
    // Checks come each minute; with one piece, the first that passes the chance makes it dirty.
    for (int minute = 0; minute < 30 && model->State != FurniturePopoverState::CleanUp; ++minute) {
        Data->SetGameTime(now += 61);
        Service->UpdateFurnitureViewModelState();
    }
    ASSERT_EQ(model->State, FurniturePopoverState::CleanUp);
    EXPECT_GT(Row(1)->NextCleanUpTime, 0);

    const int coins = Player()->UserCoin;
    model->CleanUpFurniture();
    EXPECT_EQ(model->State, FurniturePopoverState::None);
    EXPECT_EQ(Row(1)->NextCleanUpTime, 0);
    EXPECT_GE(Player()->UserCoin, coins);
}

// A piece just bought and placed is as likely as any other empty, clean piece to turn dirty: at level 10 almost
// every check makes one dirty, so the new piece wears a broom well within its first ten minutes.
TEST_F(FurnitureViewTest, APieceJustPlacedMayTurnDirtyAtTheNextCheck)
{
    Start();
    Show();
    Player()->UserLevel = 10;
    Random::Shared().Seed(3);
    Data->IncrementUserFurnitureInventory(1, 1);
    float now = 100;
    Data->SetGameTime(now);
    const auto piece = Service->AddPlaceHolderFurniture(1, 2.5f, 2.5f, 0);
    ASSERT_TRUE(piece);
    Service->PlaceFurniture(piece);
    const auto object = Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView"));
    object->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
    Cells.push_back(object);
    RunFrames(1);
    const auto view = Service->GetFurnitureView(piece->UserFurnitureId());
    ASSERT_TRUE(view && view->ViewModel());
    const auto model = view->ViewModel();
    Service->UpdateFurnitureViewModelState();
    for (int minute = 0; minute < 9 && model->State != FurniturePopoverState::CleanUp; ++minute) {
        Data->SetGameTime(now += 61);
        Service->UpdateFurnitureViewModelState();
    }
    EXPECT_EQ(model->State, FurniturePopoverState::CleanUp);
    EXPECT_LT(now - 100, 600);
}

/// The pieces with the view framework, for their bubbles.
class FurnitureOverlayTest : public ScreenTest, public FurnitureViewTest {
protected:
    using FurnitureViewTest::Show;

    /// Where the stage last drew the object, in pixels from the lower left; empty when it drew nothing of it.
    static Rect AreaOf(const SceneObject* object)
    {
        for (const Ui::StageItem& item : Ui::Stage::Get().Items())
            if (item.Owner == object && item.Area)
                return item.Actual.ToScreen(item.Area->LocalRect());
        return Rect{};
    }

    /// The rectangle the button covers in the world, round its corners.
    static Rect WorldAreaOf(const Handle<Ui::Button>& button)
    {
        const auto corners = button->GetComponent<Ui::RectTransform>()->WorldCorners();
        const auto [lowX, highX] = std::ranges::minmax({corners[0].X, corners[1].X, corners[2].X, corners[3].X});
        const auto [lowY, highY] = std::ranges::minmax({corners[0].Y, corners[1].Y, corners[2].Y, corners[3].Y});
        return Rect::FromMinMax({lowX, lowY}, {highX, highY});
    }

    /// The boutique's camera, which the bubbles hang by; it looks along the depth, five units from the middle of the
    /// screen to its top.
    Handle<Camera> SpawnCamera()
    {
        return Spawn(R"(<Object tag="MainCamera"><Camera orthographic="true" orthographicSize="5"/></Object>)")
            ->GetComponent<Camera>();
    }

    /// The same camera, ten units in front of `at` and looking straight at it.
    Handle<Camera> SpawnCameraFacing(Vector3 at)
    {
        const auto camera = SpawnCamera();
        camera->GetTransform()->SetPosition({at.X, at.Y, at.Z - 10});
        return camera;
    }

    /// What keeps the bubbles clear of one another; a test switches it off to see where they are put.
    Handle<ActionPopoverSpacing> SpawnSpacing()
    {
        return Spawn("<Object><ActionPopoverSpacing/></Object>")->GetComponent<ActionPopoverSpacing>();
    }

    /// A bare place at `at` for a bubble to hang by, as a shopper or the pet standing there.
    Handle<Transform> SpawnStandingAt(Vector3 at)
    {
        const auto place = Spawn("<Object/>")->GetTransform();
        place->SetPosition(at);
        return place;
    }

    /// The piece's action bubble, showing what the state asks of the player.
    static Handle<FurnitureActionPopover> ShowActionBubble(const Handle<FurnitureView>& view,
                                                           FurniturePopoverState state)
    {
        view->FurnitureActionPopover = WorldOverlay::Spawn<FurnitureActionPopover>(view->ContentView);
        view->FurnitureActionPopover->SetViewModel(view->ViewModel());
        view->ViewModel()->State = state;
        return view->FurnitureActionPopover;
    }

    /// Moves `other`, which stands at `at`, up or down until the middle of its bubble's button `theirs` is level with
    /// the piece's button `pieces`, so that the two bubbles lie at nearly the same spot; the spacing is to be off.
    void Level(const Handle<Camera>& camera, const Handle<Transform>& other, Vector3 at, const SceneObject* theirs,
               const SceneObject* pieces)
    {
        RunSeconds(1);
        const float pixels = 2 * camera->OrthographicSize / Screen::Area().Height;
        other->SetPosition(at - Vector3{0, (AreaOf(theirs).Center().Y - AreaOf(pieces).Center().Y) * pixels, 0});
        RunSeconds(1);
    }

    /// Where the spacing's absence puts a button, whether a tap in its middle reaches it there, and where the
    /// spacing, switched back on, keeps it.
    struct PutAndKept {
        Rect Put;
        bool TappablePut = false;
        Rect Kept;
    };

    /// Switches the spacing off, lets the bubbles settle (`settle`, or a second), reads where each button was put,
    /// switches the spacing back on and reads where each is kept.
    std::vector<PutAndKept> Space(const Handle<ActionPopoverSpacing>& spacing,
                                  const std::vector<const SceneObject*>& buttons,
                                  const std::function<void()>& settle = {})
    {
        spacing->SetEnabled(false);
        settle ? settle() : RunSeconds(1);
        std::vector<PutAndKept> areas;
        for (const SceneObject* button : buttons)
            areas.push_back({AreaOf(button), TakesATapIn(button, AreaOf(button)), {}});
        spacing->SetEnabled(true);
        RunFrames(2);
        for (std::size_t index = 0; index < buttons.size(); ++index)
            areas[index].Kept = AreaOf(buttons[index]);
        return areas;
    }

    /// Whether a tap in the middle of `area` reaches `button`, by the real hit test.
    static bool TakesATapIn(const SceneObject* button, const Rect& area)
    {
        for (Handle<Transform> hit =
                 [&] {
                     const Handle<SceneObject> object = TargetQuery::WidgetAt(area.Center());
                     return object ? object->GetTransform() : Handle<Transform>{};
                 }();
             hit; hit = hit->Parent())
            if (hit->GetObject().Get() == button)
                return true;
        return false;
    }

    /// Where two bubbles' buttons were put and where the spacing keeps them: the one that keeps its place over its
    /// own, and the one that moves clear of it.
    struct Overlap {
        PutAndKept Stays, Moves;
    };

    /// Checks that with the spacing off the two buttons overlap once `settle` has run, so that no more than one of
    /// them can be tapped, and with the spacing back on, that they lie apart and both can be tapped. Where the buttons
    /// went is the caller's to judge, once this has found no fault.
    Overlap SpaceApart(const Handle<ActionPopoverSpacing>& spacing, const SceneObject* stays, const SceneObject* moves,
                       const std::function<void()>& settle = {})
    {
        const std::vector<PutAndKept> areas = Space(spacing, {stays, moves}, settle);
        const Overlap overlap{areas[0], areas[1]};
        EXPECT_GT(overlap.Moves.Put.Width, 20);
        EXPECT_TRUE(overlap.Moves.Put.Overlaps(overlap.Stays.Put)) << "the two bubbles are put at nearly the same spot";
        EXPECT_FALSE(overlap.Moves.TappablePut && overlap.Stays.TappablePut) << "one lies over the other";
        EXPECT_FALSE(overlap.Moves.Kept.Overlaps(overlap.Stays.Kept));
        EXPECT_TRUE(TakesATapIn(moves, overlap.Moves.Kept));
        EXPECT_TRUE(TakesATapIn(stays, overlap.Stays.Kept));
        return overlap;
    }

    /// One piece at (1, 1), with sound and the backdrop, seen by the camera object given, which hears gestures, and
    /// the furniture list over the boutique: where the tests of taps and clicks on a piece start. Gives the camera's
    /// controller, the list and its view.
    auto StartTappable(std::string_view cameraObject)
    {
        AddPiece(1, 1, 500, 10);
        Start();
        Game->SoundService = New<Korrin::Services::SoundService>();
        ShowBackdrop(true);
        Spawn(R"(<Object name="Gestures"><GestureSystem/></Object>)");
        const auto camera = Spawn(cameraObject)->GetComponent<Vessa::Simulation::CameraController>();
        Load();
        const auto list = New<FurnitureListViewModel>();
        list->Init();
        const auto listView = ShowList(list);
        return std::tuple{camera, list, listView};
    }

    /// The list's view, as start-up shows it.
    static Handle<FurnitureListView> ShowList(const Ptr<FurnitureListViewModel>& list)
    {
        const auto view = Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureListView"))
                              ->GetComponent<FurnitureListView>();
        view->SetViewModel(list);
        return view;
    }
};

TEST_F(FurnitureOverlayTest, TheInfoBubbleTellsWhatAPieceSellsAndForHowLongYet)
{
    AddPiece(1, 1, 500, 10);
    Start();
    Data->GetProduct(500)->Name = "Everyday Tee";
    Show();
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    auto info = WorldOverlay::Spawn<FurnitureInfoView>(view->BoundsTop() ? view->BoundsTop() : view->ContentView);
    ASSERT_TRUE(info);
    info->SetViewModel(model);
    info->ShowSelected(true);
    RunFrames(1);
    EXPECT_TRUE(info->SelectedView->IsActiveSelf());
    EXPECT_FALSE(info->HighlightedView->IsActiveSelf());
    EXPECT_EQ(info->StockName->Text(), "Everyday Tee");
    EXPECT_EQ(info->Quantity->Text(), "Qty 10");
    EXPECT_EQ(info->Price->Text(), "10");
    EXPECT_TRUE(info->StockAvailableView->IsActiveSelf());
    EXPECT_FALSE(info->NoStockView->IsActiveSelf());
    // Ten at sixty an hour; without a fitting room the tee cannot be tried on, and the bubble says what is missing.
    EXPECT_EQ(model->EstimatedSoldSecondsText.Get(), "[000000]Sells out in approx 10m0s[-]");
    EXPECT_FALSE(info->SellTimeLabel->GetObject()->IsActiveSelf());
    EXPECT_TRUE(info->FunctionalFurnitureTipLabel->GetObject()->IsActiveSelf());
    EXPECT_EQ(info->FunctionalFurnitureTipLabel->Text(), "Add fitting rooms to sell this item!");
    // Beyond every row of the table the quick sell costs 999 gems, and its button still says so whole, at the size of
    // its text, beside the video's.
    ASSERT_EQ(info->QuickSellCost->Text(), "999");
    ASSERT_TRUE(info->SpeedupSellButton->GetObject()->IsActiveSelf());
    const auto& button = *info->QuickSellButton->GetTransform();
    for (int index = 0; index < button.ChildCount(); ++index) {
        const auto label = button.Child(index)->GetObject()->GetComponent<Ui::Label>();
        if (!label)
            continue;
        SCOPED_TRACE(label->Text());
        EXPECT_EQ(label->ShownText(), label->Text());
        EXPECT_FLOAT_EQ(label->PrintedSize().X, label->NaturalSize(1000).X) << "shrunk to fit";
    }
    const auto room = AddPiece(2, 3);
    room->Furniture = Data->GetFurniture(3);
    Data->AddFurniture(room);
    Service->ResetCurrentFurnitureTypeCountDict();
    model->RefreshEstimateMessage();
    RunFrames(1);
    EXPECT_TRUE(info->SellTimeLabel->GetObject()->IsActiveSelf());
    EXPECT_FALSE(info->CheatOfflineSell->GetObject()->IsActiveSelf()) << "only in the cheat mode";
    Data->UserData()->IsCheating = true;
    EXPECT_TRUE(info->CheatOfflineSell->GetObject()->IsActiveSelf()) << "the developer's menu switches it at once";
    EXPECT_TRUE(info->CheatCleanUp->GetObject()->IsActiveSelf());
    Data->UserData()->IsCheating = false;
    EXPECT_FALSE(info->InfoButton->GetObject()->IsActiveSelf()) << "a piece without tags has no tag line";

    // The sold-out booster sells a quarter faster while it runs, and the bubble counts down by the second.
    Data->SoldOutBoosterRemainTime = 1000;
    model->QuantityChanged();
    EXPECT_FLOAT_EQ(model->EstimatedSoldSeconds, 480);
    EXPECT_TRUE(info->BoostedIcon->IsActiveSelf());
    RunSeconds(2.5);
    EXPECT_FLOAT_EQ(model->EstimatedSoldSeconds, 478);
    EXPECT_EQ(info->SellTimeLabel->Text(), "[000000]Sells out in approx [-][27b200]7m58s[-]");
    Data->SoldOutBoosterRemainTime = 0;

    // A drop of more than half an hour is counted down in green over four seconds, and ends in black.
    Loaded(1)->OnSaleQuantity = 120;
    EXPECT_EQ(info->SellTimeLabel->Text(), "[000000]Sells out in approx 2h0m[-]");
    Loaded(1)->OnSaleQuantity = 90;
    EXPECT_TRUE(model->IsAnimating);
    RunSeconds(2);
    EXPECT_NE(info->SellTimeLabel->Text().find("[27b200]"), std::string::npos);
    RunSeconds(2.5);
    EXPECT_FALSE(model->IsAnimating);
    EXPECT_EQ(info->SellTimeLabel->Text(), "[000000]Sells out in approx 1h30m[-]");
    // Just under the threshold it is shown at once.
    Loaded(1)->OnSaleQuantity = 120;
    Loaded(1)->OnSaleQuantity = 91;
    EXPECT_FALSE(model->IsAnimating);
    EXPECT_EQ(info->SellTimeLabel->Text(), "[000000]Sells out in approx 1h31m[-]");
    Loaded(1)->OnSaleQuantity = 0;
    EXPECT_EQ(info->SellTimeLabel->Text(), "[000000]Sells out soon[-]");

    // Gone in the middle of a count, the bubble is left alone by it.
    Loaded(1)->OnSaleQuantity = 120;
    Loaded(1)->OnSaleQuantity = 90;
    WorldOverlay::Despawn(info);
    RunSeconds(5);
    EXPECT_TRUE(model->IsAnimating) << "only a count that ends on its bubble clears the flag";
}

TEST_F(FurnitureOverlayTest, WithBoostersOnFasterOpensThePickerInTheBubbleInThePlaceOfTheStockDetails)
{
    for (const auto& [id, name, percent, video] : std::vector<std::tuple<int, std::string, int, bool>>{
             {4, "Hot Item", 0, true}, {5, "Window Feature", 50, false}})
        Add<DB::Booster>([&](auto& row) {
            row.BoosterId = id, row.TypeName = "QuickSellSingle", row.DisplayName = name, row.Percent = percent;
            row.Minute = percent ? 0 : 30, row.IsVideo = video;
        });
    AddPiece(1, 1, 500, 10);
    AddPiece(2, 1, 500, 10);
    Start();
    Show();
    ShowBackdrop(true);
    Game->BoosterService = New<BoosterService>();
    Game->BoosterService->Init();
    Game->BoosterService->AddBooster(New<QoxaBooster>(5), 1, false, TransactionPlace::QUEST);
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    auto info = WorldOverlay::Spawn<FurnitureInfoView>(view->BoundsTop() ? view->BoundsTop() : view->ContentView);
    ASSERT_TRUE(info);
    info->SetViewModel(model);
    info->ShowSelected(true);
    RunFrames(2);
    // Boosters on, as the remote switch turns them once the configuration has answered.
    Game->BoosterService->Enable = true;
    const auto bubble = Ui::RectTransform::Of(*info->GetObject());
    const float narrow = bubble->Width();
    EXPECT_FALSE(IsVisible("SlotBoosterElementList"));
    const auto opened = [&] {
        model->SpeedUpSellCommand.Execute();
        RunFrames(3);
        EXPECT_TRUE(model->IsShowSlotBoosterOptions);
        EXPECT_FALSE(info->StockAvailableView->IsActiveSelf()) << "the picker takes the stock details' place";
        EXPECT_TRUE(IsVisible("SlotBoosterElementList"));
    };

    // The bubble widens to hold the cards, which stand inside it under its header, and nothing is selected yet.
    opened();
    EXPECT_GT(bubble->Width(), narrow);
    const auto panel = Ui::RectTransform::Of(*Scene::Find("SlotBoosterPanel"));
    const auto outer = bubble->WorldCorners(), inner = panel->WorldCorners();
    EXPECT_GE(inner[0].X, outer[0].X);
    EXPECT_LE(inner[2].X, outer[2].X);
    EXPECT_GE(inner[0].Y, outer[0].Y);
    EXPECT_LT(inner[2].Y, Ui::RectTransform::Of(*Scene::Find("FurnitureName"))->WorldCorners()[0].Y);
    EXPECT_EQ(TextOf("SlotBoosterElementList/001/NameText"), "Window Feature");
    const auto confirm = Scene::Find("ConfirmBtn")->GetComponent<Ui::Button>();
    EXPECT_FALSE(confirm->IsInteractable()) << "nothing selected";
    Shot("furniture-booster-picker");

    // Closed, the picker gives the details back, and the bubble its width.
    Tap("CloseBtn");
    RunFrames(3);
    EXPECT_FALSE(model->IsShowSlotBoosterOptions);
    EXPECT_TRUE(info->StockAvailableView->IsActiveSelf());
    EXPECT_FALSE(IsVisible("SlotBoosterElementList"));
    EXPECT_FLOAT_EQ(bubble->Width(), narrow);

    // Opened afresh and used: the held booster sells half of this display alone, and is spent.
    opened();
    Tap("SlotBoosterElementList/001");
    RunFrames(2);
    EXPECT_TRUE(confirm->IsInteractable());
    Tap("ConfirmBtn");
    RunFrames(3);
    EXPECT_EQ(Loaded(1)->OnSaleQuantity, 5);
    EXPECT_EQ(Loaded(2)->OnSaleQuantity, 10);
    EXPECT_EQ(Game->BoosterService->GetQoxaBooster(DB::BoosterType::QuickSellSingle)[1]->Quantity, 0);
    EXPECT_FALSE(model->IsShowSlotBoosterOptions);
    EXPECT_TRUE(info->StockAvailableView->IsActiveSelf());
    EXPECT_FALSE(IsVisible("SlotBoosterElementList"));

    // A display that sells out while its picker is open closes it; a bubble that goes with its picker open closes it
    // too, so the piece's next bubble shows its details.
    opened();
    model->State = FurniturePopoverState::SoldOut;
    RunFrames(3);
    EXPECT_FALSE(model->IsShowSlotBoosterOptions);
    EXPECT_FALSE(IsVisible("SlotBoosterElementList"));
    model->State = FurniturePopoverState::None;
    opened();
    WorldOverlay::Despawn(info);
    RunFrames(2);
    EXPECT_FALSE(model->IsShowSlotBoosterOptions);
}

// The people draw from the shared stream as their frames go, so a seeded run must not let that choose the dirt.
TEST_F(FurnitureViewTest, WhichPieceTurnsDirtyDependsOnTheSeedAloneAndNotOnOtherDraws)
{
    for (int id = 1; id <= 6; ++id)
        AddPiece(id, 1);
    Start();
    Show();
    Player()->UserLevel = 10;
    const auto dirtOrder = [this](int drawsBetween) {
        Random::Shared().Seed(7);
        const auto service = New<Korrin::Services::FurnitureService>(Data);
        service->FurnitureViewList = Service->FurnitureViewList;
        std::vector<int> order;
        float now = 100;
        Data->SetGameTime(now);
        service->UpdateFurnitureViewModelState();
        for (int minute = 0; minute < 60; ++minute) {
            for (int draw = 0; draw < drawsBetween * (minute % 5); ++draw)
                Random::Shared().Next();
            Data->SetGameTime(now += 61);
            service->UpdateFurnitureViewModelState();
            for (int id = 1; id <= 6; ++id)
                if (const auto model = ViewOf(id)->ViewModel(); model->State == FurniturePopoverState::CleanUp) {
                    order.push_back(id);
                    model->CleanUpFurniture();
                }
        }
        return order;
    };
    const std::vector<int> calm = dirtOrder(0);
    EXPECT_GE(calm.size(), 3u);
    EXPECT_EQ(dirtOrder(3), calm);
}

TEST_F(FurnitureOverlayTest, ATapShowsAPiecesInfoAndAHoldShowsHowSoonItComesUpToBeMoved)
{
    AddPiece(1, 1, 500, 10);
    AddPiece(2, 3);
    Row(2)->PositionX = 5.5f;
    Row(2)->Save();
    Start();
    Spawn(R"(<Object tag="MainCamera"><Camera/><CameraController cameras="."/>
        <LongPressRecognizer duration="0.5"/><HoldPressRecognizer duration="0.7" messageName="OnFingerHoldPress"/>
        </Object>)");
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Game->CharacterService->ShowCharacters(true);
    Load();
    const auto list = New<FurnitureListViewModel>();
    const auto& service = GameController::Instance()->FurnitureService;
    ASSERT_EQ(service->FurnitureCollectionViewMode.Get(), FurnitureCollectionViewMode::None);
    list->Init();
    EXPECT_EQ(service->FurnitureCollectionViewMode.Get(), FurnitureCollectionViewMode::Normal)
        << "the shoppers' bubbles ask the service before any change of mode";
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1) && ViewOf(2));
    const auto touch = [&](auto gesture, int piece, GestureState state, float elapsed = 0) {
        gesture->State = state;
        gesture->ElapsedTime = elapsed;
        gesture->Selection = gesture->StartSelection = ViewOf(piece)->ContentView->GetObject();
        return gesture;
    };

    // While a picture of the boutique is taken, taps and holds leave the pieces alone.
    service->CanSelectFurniture = false;
    listView->OnFingerTap(touch(New<TapGesture>(), 1, GestureState::Recognized));
    listView->OnFingerHoldPress(touch(New<HoldPressGesture>(), 1, GestureState::InProgress, 0.65f));
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_FALSE(list->SelectedItem.Get());
    service->CanSelectFurniture = true;

    // A tap selects and shows the piece's info over it; a tap on another moves the info there; a second tap closes it.
    listView->OnFingerTap(touch(New<TapGesture>(), 1, GestureState::Recognized));
    ASSERT_TRUE(listView->CurrentInfoView());
    EXPECT_EQ(listView->CurrentInfoView()->ViewModel(), ViewOf(1)->ViewModel());
    EXPECT_TRUE(listView->CurrentInfoView()->SelectedView->IsActiveSelf());
    listView->OnFingerTap(touch(New<TapGesture>(), 2, GestureState::Recognized));
    ASSERT_TRUE(listView->CurrentInfoView());
    EXPECT_EQ(listView->CurrentInfoView()->ViewModel(), ViewOf(2)->ViewModel());
    EXPECT_TRUE(listView->CurrentInfoView()->NoStockView->IsActiveSelf()) << "a fitting room takes no stock";
    EXPECT_FALSE(listView->CurrentInfoView()->StockAvailableView->IsActiveSelf());
    listView->OnFingerTap(touch(New<TapGesture>(), 2, GestureState::Recognized));
    EXPECT_FALSE(listView->CurrentInfoView());

    // A hold shows nothing before the long press, then its progress up to the hold, and then the piece is picked up.
    const auto hold = New<HoldPressGesture>();
    listView->OnFingerHoldPress(touch(hold, 1, GestureState::InProgress, 0.3f));
    EXPECT_FALSE(listView->CurrentInfoView());
    listView->OnFingerHoldPress(touch(hold, 1, GestureState::InProgress, 0.55f));
    ASSERT_TRUE(listView->CurrentInfoView());
    EXPECT_TRUE(listView->CurrentInfoView()->HighlightedView->IsActiveSelf());
    EXPECT_FALSE(listView->CurrentInfoView()->SelectedView->IsActiveSelf());
    listView->OnFingerHoldPress(touch(hold, 1, GestureState::InProgress, 0.65f));
    EXPECT_NEAR(listView->CurrentInfoView()->ProgressBar->GetValue(), 0.75f, 0.01f);
    listView->OnFingerHoldPress(touch(hold, 1, GestureState::Recognized, 0.7f));
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_EQ(list->Mode, FurnitureCollectionViewMode::Move);
    EXPECT_EQ(list->SelectedItem.Get(), ViewOf(1)->ViewModel());
    EXPECT_FALSE(Game->CharacterService->IsShowingChataracter) << "a piece is moved over an empty floor";

    // In the move mode a tap on any piece puts the edited one down, and the people come back.
    listView->OnFingerTap(touch(New<TapGesture>(), 2, GestureState::Recognized));
    RunFrames(1);
    EXPECT_EQ(list->Mode, FurnitureCollectionViewMode::Normal);
    EXPECT_FALSE(ViewOf(1)->ViewModel()->IsEdit);
    EXPECT_TRUE(Game->CharacterService->IsShowingChataracter);
    EXPECT_TRUE(Game->CharacterService->CanSelectCharacter);

    // Back in the normal mode, a hold let go between the two durations leaves no trace.
    const auto letGo = New<HoldPressGesture>();
    listView->OnFingerHoldPress(touch(letGo, 2, GestureState::InProgress, 0.6f));
    ASSERT_TRUE(listView->CurrentInfoView());
    listView->OnFingerHoldPress(touch(letGo, 2, GestureState::Failed, 0.6f));
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_EQ(list->Mode, FurnitureCollectionViewMode::Normal);

    // A change to the mode that holds starts it afresh: the normal mode's selection goes with its info.
    listView->OnFingerTap(touch(New<TapGesture>(), 2, GestureState::Recognized));
    ASSERT_TRUE(listView->CurrentInfoView());
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    EXPECT_FALSE(listView->CurrentInfoView());

    // A hold whose one long frame passed both durations, as on a busy machine, picks the piece up all the same.
    const auto slow = New<HoldPressGesture>();
    listView->OnFingerHoldPress(touch(slow, 2, GestureState::InProgress, 0.3f));
    listView->OnFingerHoldPress(touch(slow, 2, GestureState::Recognized, 0.9f));
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_EQ(list->Mode, FurnitureCollectionViewMode::Move);
    EXPECT_EQ(list->SelectedItem.Get(), ViewOf(2)->ViewModel());
    // A move of another piece in the move mode puts the first down and takes the other up.
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(ViewOf(1)->FurnitureNew()));
    EXPECT_TRUE(ViewOf(1)->ViewModel()->IsEdit);
    EXPECT_FALSE(ViewOf(2)->ViewModel()->IsEdit);
    // The same move again ends the edit and starts it afresh, under a bubble of its own.
    int edits = 0;
    const Subscription watch = ViewOf(1)->ViewModel()->IsEdit.Watch([&] { ++edits; });
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(ViewOf(1)->FurnitureNew()));
    EXPECT_EQ(edits, 2);
    EXPECT_TRUE(ViewOf(1)->ViewModel()->IsEdit);
    ASSERT_TRUE(listView->CurrentEditView());
    EXPECT_EQ(listView->CurrentEditView()->ViewModel(), ViewOf(1)->ViewModel());
    listView->OnFingerTap(touch(New<TapGesture>(), 1, GestureState::Recognized));
    RunFrames(1);
    EXPECT_EQ(list->Mode, FurnitureCollectionViewMode::Normal);
    // The normal mode brings the people back, whoever sent them away.
    Game->CharacterService->HideCharacters();
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    EXPECT_TRUE(Game->CharacterService->IsShowingChataracter);

    // The list follows the service's by record: a new piece comes last wherever the service put it, and a piece that
    // leaves takes out its own item alone. The service's list only gains and loses pieces; any other change is refused.
    const auto first = service->FurnitureList[0];
    const auto kept = list->List[0];
    service->FurnitureList.RemoveAt(0);
    ASSERT_EQ(list->List.Count(), 1);
    EXPECT_NE(list->List[0]->FurnitureNew, first);
    service->FurnitureList.Insert(0, first);
    ASSERT_EQ(list->List.Count(), 2);
    EXPECT_EQ(list->List[1]->FurnitureNew, first) << "appended";
    EXPECT_EQ(list->List[0]->FurnitureNew, service->FurnitureList[1]);
    EXPECT_NE(list->List[1], kept) << "a new item for the record";
    try {
        service->FurnitureList.Reset(std::vector(service->FurnitureList.begin(), service->FurnitureList.end()));
        ADD_FAILURE() << "a reset was followed";
    } catch (const NotSupportedError& error) {
        EXPECT_STREQ(error.what(), "Reset");
    }

    DestroyNow(listView->GetObject());
    list->Dispose();
    EXPECT_EQ(service->FurnitureCollectionViewMode.Get(), FurnitureCollectionViewMode::None);
    Game->CharacterService->Destroy();
}

// A tap on a piece with an action waiting is the action's: in Decorate, which keeps the actions back, it waits too and
// no info shows; back in the boutique's own play the tap runs the action.
TEST_F(FurnitureOverlayTest, ATapOnAPieceWithAnActionWaitingIsTheActionsEvenWhileActionsWait)
{
    AddPiece(1, 1);
    Start();
    Load();
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    std::vector<Korrin::Services::MainState> requested;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) { requested.push_back(message.Param->State); });
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    ASSERT_TRUE(ViewOf(1)->ViewModel()->CanPerformAction()) << "an empty display orders on a tap";
    const auto tap = [&] {
        const auto gesture = New<TapGesture>();
        gesture->State = GestureState::Recognized;
        gesture->Selection = gesture->StartSelection = ViewOf(1)->ContentView->GetObject();
        listView->OnFingerTap(gesture);
    };

    Service->CanDoNormalAction = false;
    Game->IsDecorateTabOpen = true;
    tap();
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_TRUE(requested.empty());

    Game->IsDecorateTabOpen = false;
    Service->CanDoNormalAction = true;
    tap();
    EXPECT_FALSE(listView->CurrentInfoView());
    EXPECT_EQ(requested, std::vector{Korrin::Services::MainState::Order});
    DestroyNow(listView->GetObject());
    list->Dispose();
}

// A tapped mannequin opens its dress-up and is let go at once: no info shows, no cell stays selected, and the next tap
// dresses it again rather than only deselecting it.
TEST_F(FurnitureOverlayTest, EveryTapOnAMannequinOpensItsDressUpAndLeavesNothingSelected)
{
    const int mannequin = static_cast<int>(FurnitureTypeIds::mannequin);
    Add<DB::FurnitureType>([&](auto& type) {
        type.FurnitureTypeId = mannequin;
        type.Name = "mannequin";
    });
    AddPiece(1, 1);
    Start();
    Data->GetFurniture(1)->FurnitureTypeId = mannequin;
    Load();
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    std::vector<int> dressed;
    const auto requests = Messenger::Subscribe<Korrin::Services::ChangeStateMessage>(
        [&](const Korrin::Services::ChangeStateMessage& message) {
            if (const auto dressUp =
                    std::dynamic_pointer_cast<Korrin::Services::ChangeToDressUpStateParameter>(message.Param);
                dressUp &&
                dressUp->SubState == Korrin::Services::ChangeToDressUpStateParameter::DressupSubState::Mannequin)
                dressed.push_back(dressUp->UserFurnitureId);
        });
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    for (int tap = 1; tap <= 2; ++tap) {
        const auto gesture = New<TapGesture>();
        gesture->State = GestureState::Recognized;
        gesture->Selection = gesture->StartSelection = ViewOf(1)->ContentView->GetObject();
        listView->OnFingerTap(gesture);
        EXPECT_EQ(dressed, std::vector<int>(tap, 1)) << "tap " << tap;
        EXPECT_TRUE(listView->CollectionView->IndexPathsForSelectedItems().empty()) << "tap " << tap;
        EXPECT_FALSE(listView->CurrentInfoView()) << "tap " << tap;
    }
    DestroyNow(listView->GetObject());
    list->Dispose();
}

// A hold under way when the mode changes ends with the mode it began in: its bubble goes and the piece is no longer
// held, so the next hold starts afresh from the long press.
TEST_F(FurnitureOverlayTest, AHoldUnderWayWhenTheModeChangesTakesItsBubbleAlong)
{
    AddPiece(1, 1);
    Start();
    Spawn(R"(<Object tag="MainCamera"><Camera/><CameraController cameras="."/>
        <LongPressRecognizer duration="0.5"/><HoldPressRecognizer duration="0.7" messageName="OnFingerHoldPress"/>
        </Object>)");
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    const auto hold = [&](float elapsed) {
        const auto gesture = New<HoldPressGesture>();
        gesture->State = GestureState::InProgress;
        gesture->ElapsedTime = elapsed;
        gesture->Selection = gesture->StartSelection = ViewOf(1)->ContentView->GetObject();
        listView->OnFingerHoldPress(gesture);
    };

    for (const auto& [to, change] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"the mode that holds",
              [] { Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode()); }},
             {"the move mode",
              [] { Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(nullptr)); }}}) {
        hold(0.6f);
        const Handle<FurnitureInfoView> bubble = listView->CurrentInfoView();
        ASSERT_TRUE(bubble) << to;
        change();
        RunFrames(1);
        EXPECT_FALSE(bubble) << to << ": the bubble of the hold is left over the piece";
        EXPECT_TRUE(listView->CollectionView->IndexPathsForHighlightedItems().empty()) << to;
        Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
        hold(0.3f);
        EXPECT_FALSE(listView->CurrentInfoView()) << to << ": a new hold shows nothing before the long press";
        hold(0.55f);
        ASSERT_TRUE(listView->CurrentInfoView()) << to;
        EXPECT_NEAR(listView->CurrentInfoView()->ProgressBar->GetValue(), 0.0f, 0.01f) << to;
        Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    }
    DestroyNow(listView->GetObject());
    list->Dispose();
}

// Each mode of the list has a delegate and a gesture behaviour of its own, made afresh at every change of mode; the
// delegate hands every notice on to the collection view's source, and a mode that the list does not have is refused.
TEST_F(FurnitureOverlayTest, EachModeHasADelegateAndAGestureBehaviourOfItsOwn)
{
    using Mode = FurnitureCollectionViewMode;
    AddPiece(1, 1);
    Start();
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    const auto& collection = listView->CollectionView;
    const auto classOf = [](const auto& made) { return made ? TypeName(typeid(*made)) : std::string("none"); };

    const struct {
        Mode mode;
        std::string delegate, behaviour;
    } modes[] = {
        {Mode::Normal, "NormalModeViewDelegate", "NormalModeGestureBehaviour"},
        {Mode::Move, "MoveModeViewDelegate", "MoveModeGestureBehaviour"},
        {Mode::Stock, "StockModeViewDelegate", "StockModeGestureBehaviour"},
        {Mode::Build, "BuildModeViewDelegate", "BuildModeGestureBehaviour"},
    };
    for (const auto& [mode, delegate, behaviour] : modes) {
        const auto made = FurnitureListView::CreateDelegate(mode, collection);
        EXPECT_EQ(classOf(made), delegate);
        EXPECT_EQ(made->Decoratee, collection->Source) << delegate;
        EXPECT_EQ(classOf(FurnitureListView::CreateGestureBehaviour(mode, collection)), behaviour);
    }
    for (const auto& create : std::initializer_list<std::function<void()>>{
             [&] { FurnitureListView::CreateDelegate(Mode::None, collection); },
             [&] { FurnitureListView::CreateGestureBehaviour(Mode::None, collection); }}) {
        try {
            create();
            ADD_FAILURE() << "the mode None was given what it needs";
        } catch (const ArgumentError& error) {
            EXPECT_STREQ(error.what(), "Unsupported mode None");
        }
    }

    // The list installs the pair of the mode, new ones even for the mode that holds; a behaviour finds its own
    // mode's delegate and no other.
    EXPECT_EQ(classOf(collection->Delegate), "NormalModeViewDelegate");
    const auto normal = listView->GestureBehaviour;
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    EXPECT_NE(listView->GestureBehaviour, normal);
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(list->List[0]->FurnitureNew));
    EXPECT_EQ(classOf(collection->Delegate), "MoveModeViewDelegate");
    EXPECT_EQ(classOf(listView->GestureBehaviour), "MoveModeGestureBehaviour");
    EXPECT_THROW(normal.Cast<NormalModeGestureBehaviour>()->Delegate(), CastError);
    EXPECT_TRUE(listView->GestureBehaviour.Cast<MoveModeGestureBehaviour>()->Delegate());
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    DestroyNow(listView->GetObject());
    list->Dispose();
}

// Every piece shown carries its action bubble in every mode, a piece still to be bought too: its buttons only while the
// boutique allows actions, and what the player paid for a piece rises from it even before the mode is normal again.
TEST_F(FurnitureOverlayTest, InTheStockModeATapOnAPodiumStocksTheDisplayStandingOnIt)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 18, f.FurnitureTypeId = 15, f.SizeX = 2, f.SizeZ = 1, f.HasPodium = true; });
    AddPiece(1, 18);
    AddPiece(2, 1);
    Start();
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1) && ViewOf(2));
    ViewOf(1)->Attachment = ViewOf(2);
    const auto tapOnPodium = [&] {
        const auto tap = New<TapGesture>();
        tap->State = GestureState::Recognized;
        tap->Selection = tap->StartSelection = ViewOf(1)->ContentView->GetObject();
        listView->OnFingerTap(tap);
    };

    // Offered for stocking, the empty display on the podium is stocked by a tap on the podium, as in the normal mode
    // such a tap is the display's own.
    const auto slot = Add<DB::UserSlot>([](auto& row) { row.SlotId = 1, row.ProductId = 500; });
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToStockMode(slot, {ViewOf(2)->FurnitureNew()}));
    ASSERT_EQ(list->Mode, FurnitureCollectionViewMode::Stock);
    tapOnPodium();
    EXPECT_EQ(slot->SlotState.Get(), DB::SlotState::IsStocking);
    EXPECT_TRUE(ViewOf(2)->FurnitureNew()->IsStocking);
}

// From the tap until the staff begin, the bubble shows that help is on the way and offers nothing to tap.
TEST_F(FurnitureOverlayTest, TheBubbleShowsAClockWhileTheStaffAreOnTheirWay)
{
    AddPiece(1, 1);
    Start();
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    const auto model = ViewOf(1)->ViewModel();
    const auto popover = ViewOf(1)->FurnitureActionPopover;
    ASSERT_TRUE(popover && popover->WaitingView);
    const auto shown = [&](const auto& part) { return part && part->GetObject()->IsActiveInHierarchy(); };
    const std::pair<FurniturePopoverState, const char*> states[] = {
        {FurniturePopoverState::CleanUp, "to clean"},
        {FurniturePopoverState::Waiting, "waiting"},
        {FurniturePopoverState::None, "nothing to do"},
    };
    for (const auto& [state, name] : states) {
        model->State = state;
        RunFrames(1);
        EXPECT_EQ(popover->WaitingView->IsActiveInHierarchy(), state == FurniturePopoverState::Waiting) << name;
        EXPECT_EQ(shown(popover->AnimatedActionPopover->CleanUpButton), state == FurniturePopoverState::CleanUp)
            << name;
    }
    DestroyNow(listView->GetObject());
    list->Dispose();
}

TEST_F(FurnitureOverlayTest, EveryPieceShownHasItsBubbleInEveryModeAndAPurchaseRisesFromIt)
{
    AddPiece(1, 1);
    Start();
    Load();
    const auto list = New<FurnitureListViewModel>();
    list->Init();
    const auto listView = ShowList(list);
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    const auto popover = ViewOf(1)->FurnitureActionPopover;
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->GetComponent<UIFollow>()->Target, ViewOf(1)->BoundsTop()) << "over the top of its art";
    EXPECT_TRUE(popover->IsNormalMode->IsActiveSelf());

    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(ViewOf(1)->FurnitureNew()));
    RunFrames(1);
    EXPECT_EQ(ViewOf(1)->FurnitureActionPopover, popover) << "kept while the piece is moved";
    EXPECT_FALSE(popover->IsNormalMode->IsActiveSelf()) << "nothing to tap while it is moved";
    ASSERT_TRUE(listView->CurrentEditView());
    EXPECT_EQ(listView->CurrentEditView()->GetComponent<UIFollow>()->Target, ViewOf(1)->BoundsCenter())
        << "the edit bubble hangs over the middle of the piece";
    EXPECT_EQ(listView->CurrentEditView()->FurnitureView, ViewOf(1)) << "given the piece it edits";
    // The bubbles move onto the markers that the piece is given later, as when its art comes.
    const auto top = SceneObject::Create("Top", ViewOf(1)->ContentView)->GetTransform();
    const auto middle = SceneObject::Create("Middle", ViewOf(1)->ContentView)->GetTransform();
    ViewOf(1)->SetBoundsTop(top);
    ViewOf(1)->SetBoundsCenter(middle);
    EXPECT_EQ(popover->GetComponent<UIFollow>()->Target, top);
    EXPECT_EQ(listView->CurrentEditView()->GetComponent<UIFollow>()->Target, middle);
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    RunFrames(1);
    EXPECT_EQ(ViewOf(1)->FurnitureActionPopover, popover);
    EXPECT_TRUE(popover->IsNormalMode->IsActiveSelf());
    EXPECT_FALSE(listView->CurrentEditView()) << "put down, the piece loses its edit bubble";

    Data->IncrementUserFurnitureInventory(1, 1);
    const auto placeholder = Service->AddPlaceHolderFurniture(1, 5.5f, 5.5f, 0);
    ASSERT_TRUE(placeholder);
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToBuildMode(placeholder));
    RunFrames(2);
    Handle<FurnitureView> view;
    for (const auto& each : Service->FurnitureViewList)
        if (each && each->ViewModel() && each->FurnitureNew() == placeholder)
            view = each;
    ASSERT_TRUE(view) << "the piece to be bought is shown";
    const auto bubble = view->FurnitureActionPopover;
    ASSERT_TRUE(bubble) << "a piece still to be bought has its bubble too";
    EXPECT_FALSE(bubble->IsNormalMode->IsActiveSelf());
    UserDataService::Reward paid;
    paid.BuyFurnitureCoinCost = 120;
    paid.BuyFurnitureXpGain = 6;
    view->ViewModel()->ShowRewardRequest.Raise(paid);
    RunFrames(1);
    EXPECT_TRUE(bubble->AnimatedReward->CoinsLabel->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(bubble->AnimatedReward->CoinsLabel->Text(), "-120 cash");
    EXPECT_EQ(bubble->AnimatedReward->XpLabel->Text(), "+6 exp");
    Shot("furniture-purchase-rises");

    DestroyNow(listView->GetObject());
    list->Dispose();
}

// The camera hears of every tap before the piece under it does. A tap that a piece took, for its info here, is marked
// taken by the time the frame goes on, so that the screen over the boutique leaves it be; one on the bare floor is not.
TEST_F(FurnitureOverlayTest, ATapThatAPieceTookIsMarkedAndOneOnTheFloorIsNot)
{
    const auto [camera, list, listView] =
        StartTappable(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/><CameraController cameras="."/>
        <ScreenRaycaster/><TapRecognizer/></Object>)");
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    const auto content = ViewOf(1)->ContentView;
    content->GetObject()->AddComponent<BoxCollider>()->Center = {0, 0.5f, 0};
    RunFrames(2);
    const Vector2 piece = Camera::Main()->WorldToScreenPoint(content->Position() + Vector3{0, 0.5f, 0}).XY();
    std::vector<Ptr<TapGesture>> taps;
    const Subscription keeping = camera->Tap.Subscribe([&](const Ptr<TapGesture>& tap) { taps.push_back(tap); });
    const auto click = [this](Vector2 at) {
        Input::Post(InputEvent::MouseMove{at});
        RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, true}), RunFrames(1);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false}), RunFrames(1);
    };

    click(piece);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_TRUE(listView->CurrentInfoView());
    EXPECT_TRUE(taps.back()->Used) << "the piece took it";
    click(piece + Vector2{0, -200});
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_FALSE(listView->CurrentInfoView()) << "a tap beside closes the info";
    EXPECT_FALSE(taps.back()->Used) << "nothing took a tap on the floor";
}

// The picker, with its three cards, widens the bubble past every place by its piece between two panels: the boutique
// moves across the screen, once, until the piece shows whole with the bubble whole beside it.
TEST_F(FurnitureOverlayTest, ABubbleWidenedByThePickerPastEveryPlaceByItsPieceMovesTheBoutiqueToShowBoth)
{
    for (int id = 4; id <= 6; ++id)
        Add<DB::Booster>([&](auto& row) {
            row.BoosterId = id, row.TypeName = "QuickSellSingle", row.DisplayName = fmt::format("Booster {}", id);
            row.Percent = 50;
        });
    const auto [controller, list, listView] = StartTappable(
        R"(<Object tag="MainCamera"><Camera orthographic="true" orthographicSize="5"/><CameraController cameras="."/>
        <ScreenRaycaster/><TapRecognizer/></Object>)");
    Game->BoosterService = New<BoosterService>();
    Game->BoosterService->Init();
    // Panels down both sides of the screen, which take touches as the screens' columns do.
    const auto root = Scene::FindWithTag("UIRoot")->GetTransform();
    Spawn(R"(<Box anchor="left" left="0" top="0" bottom="0" width="200" blocks="true"/>)", root);
    Spawn(R"(<Box anchor="right" right="0" top="0" bottom="0" width="300" blocks="true"/>)", root);
    RunFrames(2);
    const auto view = ViewOf(1);
    ASSERT_TRUE(view);
    view->ContentView->GetObject()->AddComponent<BoxCollider>()->Center = {0, 0.5f, 0};
    // Its art: a box a metre and a half across.
    const auto look = SceneObject::Create("Look", view->ContentView);
    look->AddComponent<MeshFilter>()->SharedMesh = NewThing<Mesh>(MeshData::Cube());
    look->AddComponent<MeshRenderer>()->SharedMaterials.push_back(NewThing<Material>("Diffuse"));
    look->GetTransform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    look->GetTransform()->SetLocalPosition({0, 0.75f, 0});
    RunFrames(2);
    const auto pieceArea = [&] {
        std::optional<Rect> box;
        for (const auto& renderer : view->ContentView->GetComponentsInChildren<Renderer>()) {
            const Bounds bounds = renderer->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 point{corner & 1 ? bounds.Max().X : bounds.Min().X,
                                    corner & 2 ? bounds.Max().Y : bounds.Min().Y,
                                    corner & 4 ? bounds.Max().Z : bounds.Min().Z};
                const Vector2 at = Camera::Main()->WorldToScreenPoint(point).XY();
                box = box ? box->Union({at.X, at.Y, 0, 0}) : Rect{at.X, at.Y, 0, 0};
            }
        }
        return box.value_or(Rect{});
    };
    const Vector2 piece = Camera::Main()->WorldToScreenPoint(view->ContentView->Position() + Vector3{0, 0.5f, 0}).XY();
    Input::Post(InputEvent::MouseMove{piece});
    RunFrames(1);
    Input::Post(InputEvent::MousePress{MouseButton::Left, true}), RunFrames(1);
    Input::Post(InputEvent::MousePress{MouseButton::Left, false}), RunFrames(1);
    const auto info = listView->CurrentInfoView();
    ASSERT_TRUE(info);
    const Vector3 before = controller->TargetPosition();
    // Boosters on, as the remote switch turns them once the configuration has answered.
    Game->BoosterService->Enable = true;
    info->ViewModel()->SpeedUpSellCommand.Execute();
    RunSeconds(3);
    ASSERT_TRUE(info->ViewModel()->IsShowSlotBoosterOptions);

    const Rect bubble = AreaOf(info->GetObject().Get());
    const Rect shown = pieceArea();
    ASSERT_GT(bubble.Width, 500);
    EXPECT_GT((controller->TargetPosition() - before).Magnitude(), 0.1f) << "the boutique moved";
    EXPECT_FALSE(bubble.Overlaps(shown)) << "the piece shows beside its bubble";
    EXPECT_GE(bubble.X, 200 - 1);
    EXPECT_LE(bubble.XMax(), Screen::Area().Width - 300 + 1);
    EXPECT_GE(shown.X, 200 - 1) << "and is not behind a panel";
    EXPECT_LE(shown.XMax(), Screen::Area().Width - 300 + 1);
}

// A press on the boutique is a tap only once it is let go. A popup that came up in between, as the unlock card does
// when a sale brings something new, takes that release, and the piece behind it is left alone; a drag under way still
// ends, and leaves the camera free. Once the popup has gone, the piece takes taps again.
TEST_F(FurnitureOverlayTest, APopupThatCameBetweenThePressAndTheReleaseKeepsTheTapFromThePieceBehindIt)
{
    const auto [camera, list, listView] =
        StartTappable(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/><CameraController cameras="."/>
        <ScreenRaycaster/><TapRecognizer/><DragRecognizer/></Object>)");
    RunFrames(2);
    ASSERT_TRUE(ViewOf(1));
    const auto content = ViewOf(1)->ContentView;
    content->GetObject()->AddComponent<BoxCollider>()->Center = {0, 0.5f, 0};
    RunFrames(2);
    Vector2 piece = Camera::Main()->WorldToScreenPoint(content->Position() + Vector3{0, 0.5f, 0}).XY();
    const Vector2 floor = piece + Vector2{0, -200};
    int taps = 0;
    const Subscription counting = camera->Tap.Subscribe([&](const Ptr<TapGesture>&) { ++taps; });
    // The button changes in a frame after the one in which the mouse moved there.
    const auto mouse = [this](Vector2 at, std::optional<bool> down = {}) {
        Input::Post(InputEvent::MouseMove{at});
        RunFrames(1);
        if (down)
            Input::Post(InputEvent::MousePress{MouseButton::Left, *down}), RunFrames(1);
    };
    const auto popUp = [&] {
        ViewModelBase::ShowViewModel<UnlockPopupViewModel>({.Name = "Everyday Tee"});
        EXPECT_TRUE(RunUntil([&] { return Ui::EventSystem::IsOverUi(piece); }, 0.5)) << "the popup covers the piece";
    };
    // A popup that went by itself keeps touches from where it lay a moment longer, as one aimed at it.
    const auto waitForThePopupToGo = [&] {
        EXPECT_TRUE(RunUntil(
            [&] { return !Ui::EventSystem::IsOrWasOverUi(piece) && !Ui::EventSystem::IsOrWasOverUi(floor); }, 5));
        RunFrames(2);
    };

    mouse(piece, true);
    mouse(piece, false);
    EXPECT_EQ(taps, 1);
    ASSERT_TRUE(listView->CurrentInfoView()) << "a tap on the piece shows its info";
    listView->Back();
    RunFrames(2);

    mouse(piece, true);
    popUp();
    mouse(piece, false);
    EXPECT_EQ(taps, 1) << "the release was the popup's";
    EXPECT_FALSE(listView->CurrentInfoView());
    waitForThePopupToGo();

    mouse(floor, true);
    for (int step = 1; step <= 4; ++step)
        mouse(floor + Vector2{30.0f * step, 0});
    ASSERT_TRUE(camera->IsDragging());
    popUp();
    mouse(floor + Vector2{150, 0}, false);
    EXPECT_FALSE(camera->IsDragging());
    waitForThePopupToGo();

    // The drag moved the camera.
    piece = Camera::Main()->WorldToScreenPoint(content->Position() + Vector3{0, 0.5f, 0}).XY();
    mouse(piece, true);
    mouse(piece, false);
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(listView->CurrentInfoView()) << "with the popup gone, the piece takes taps again";
}

// A shopper walks past the front of a piece, her bubble up over her, and the piece's own bubble up over it. A tap on
// her bubble, by the mouse held a moment as a player's click is or by a script's tap, is hers wherever she has got to:
// it never reaches the piece behind her, its bubble or its info, though both bubbles move from frame to frame. Nor does
// a click aimed at her bubble as it went, when she stopped asking and walked on.
TEST_F(FurnitureOverlayTest, ATapOnTheBubbleOfAShopperWalkingPastAPieceIsHersAndNeverThePieces)
{
    const auto [camera, list, listView] =
        StartTappable(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/><CameraController cameras="."/>
        <ScreenRaycaster/><TapRecognizer/><DragRecognizer/></Object>)");
    SpawnSpacing();
    RunFrames(2);
    const auto view = ViewOf(1);
    ASSERT_TRUE(view);
    const auto content = view->ContentView;
    content->GetObject()->AddComponent<BoxCollider>()->Center = {0, 0.5f, 0};
    int piecesBubble = 0;
    const Subscription cleaning =
        ShowActionBubble(view, FurniturePopoverState::CleanUp)
            ->AnimatedActionPopover->CleanUpButton->Clicked.Subscribe([&] { ++piecesBubble; });
    int pieceTaps = 0;
    const Subscription counting = camera->Tap.Subscribe(
        [&](const Ptr<TapGesture>& gesture) { pieceTaps += gesture->Selection || gesture->StartSelection ? 1 : 0; });

    // She walks at a shopper's pace across the front of the piece, nearer the camera, so that her bubble passes over
    // the piece on the screen.
    const Vector3 at = content->Position();
    const auto her = SpawnStandingAt(at);
    auto shopper = WorldOverlay::Spawn<CharacterActionPopover>(her);
    ASSERT_TRUE(shopper);
    const auto asks = New<CharacterViewModel>(nullptr);
    shopper->SetViewModel(asks);
    asks->SetState(CharacterViewModel::PopoverState::Assist);
    ASSERT_TRUE(shopper->CleanUpButton->IsActiveSelf());
    const auto hersNow = [&] {
        for (const Ui::StageItem& item : Ui::Stage::Get().Items())
            if (item.Owner == shopper->CleanUpButton.Get() && item.Area)
                return item.Actual.ToScreen(item.Area->LocalRect()).Center();
        return Vector2{-1, -1};
    };
    RunFrames(2);
    const auto& eye = *Camera::Main();
    const Vector2 piece = eye.WorldToScreenPoint(at + Vector3{0, 0.5f, 0}).XY();
    const float hangs = hersNow().Y - eye.WorldToScreenPoint(at).Y;
    const float near = Vector3::Distance(eye.GetTransform()->Position(), at) * 0.6f;
    const Vector3 from = eye.ScreenPointToRay(piece + Vector2{-250, -hangs}).GetPoint(near);
    const Vector3 to = eye.ScreenPointToRay(piece + Vector2{250, -hangs}).GetPoint(near);
    her->SetPosition(from);
    int answered = 0;
    const Subscription asking =
        shopper->CleanUpButton->GetComponent<Ui::Button>()->Clicked.Subscribe([&] { ++answered; });
    constexpr float Pace = 1.4f;
    bool walks = true;
    const FrameHook walking(FramePhase::Animation, [&] {
        if (!walks)
            return;
        const Vector3 step = (to - from).Normalized() * Pace * Time::Delta();
        if (Vector3::Distance(her->Position(), to) > step.Magnitude())
            her->SetPosition(her->Position() + step);
    });
    RunSeconds(0.5);
    ASSERT_GT(hersNow().X, 0) << "her bubble shows";

    // A player's click: the pointer comes to where the bubble shows and goes down there, and comes up three frames
    // later, where she has walked on a little.
    int clicks = 0, overPiece = 0;
    for (; clicks < 8 && Vector3::Distance(her->Position(), to) > 0.3f; ++clicks) {
        SCOPED_TRACE(fmt::format("click {} at x {:.2f}", clicks + 1, her->Position().X - at.X));
        const Vector2 point = hersNow();
        const auto behind = Scene::FindFirst<ScreenRaycaster>()->Raycast(point);
        overPiece += behind && behind->GetObject() == content->GetObject();
        Input::Post(InputEvent::MouseMove{point});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(3);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
        EXPECT_EQ(answered, clicks + 1) << "the click answers her";
        EXPECT_EQ(pieceTaps, 0) << "the piece took the click";
        EXPECT_EQ(piecesBubble, 0) << "the piece's bubble took the click";
        EXPECT_FALSE(listView->CurrentInfoView()) << "the piece's info opened";
        RunSeconds(0.2);
    }
    EXPECT_GE(clicks, 4);
    EXPECT_GE(overPiece, 2) << "her bubble passed over the piece";
    // A script's tap, as the play scripts tap her.
    her->SetPosition(from);
    RunSeconds(0.3);
    const int before = answered;
    for (int tap = 0; tap < 4; ++tap) {
        Tap("CharacterActionPopover/AnimatedActionPopover/IsNormalMode/CleanUpButton");
        RunSeconds(0.3);
    }
    EXPECT_EQ(answered, before + 4);
    EXPECT_EQ(pieceTaps, 0);
    EXPECT_EQ(piecesBubble, 0);
    EXPECT_FALSE(listView->CurrentInfoView());

    // She stands over the piece asking, gives up and walks on, and her bubble goes as she turns: a player's click aimed
    // at it comes down where it was a moment later, and reaches nothing behind her. Once that moment has passed, a
    // click there is the piece's.
    walks = false;
    her->SetPosition((from + to) / 2);
    RunSeconds(0.5);
    const Vector2 was = hersNow();
    const auto behind = Scene::FindFirst<ScreenRaycaster>()->Raycast(was);
    ASSERT_TRUE(behind && behind->GetObject() == content->GetObject()) << "her bubble lies over the piece";
    asks->SetState(CharacterViewModel::PopoverState::None);
    walks = true;
    const int heard = answered;
    for (const int late : {1, 4, 8, 12}) {
        SCOPED_TRACE(fmt::format("{} frames after it went", late));
        asks->SetState(CharacterViewModel::PopoverState::Assist);
        RunFrames(2);
        asks->SetState(CharacterViewModel::PopoverState::None);
        RunFrames(late);
        Input::Post(InputEvent::MouseMove{was});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(3);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
        EXPECT_EQ(pieceTaps, 0) << "the piece took the click";
        EXPECT_FALSE(listView->CurrentInfoView()) << "the piece's info opened";
        her->SetPosition((from + to) / 2 + Vector3{0.05f, 0, 0});
    }
    EXPECT_EQ(answered, heard) << "she no longer asks";
    walks = false;
    RunSeconds(1);
    Input::Post(InputEvent::MouseMove{was});
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames(3);
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(1);
    EXPECT_EQ(pieceTaps, 1);
    EXPECT_TRUE(listView->CurrentInfoView()) << "a click there later shows the piece's info";
    WorldOverlay::Despawn(shopper);
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// A piece's own bubble that goes, under the first click of two or as the staff cleans the piece, keeps its place from
// the piece behind it a moment: a click aimed at it that comes down there just after reaches nothing. Once that moment
// has passed, a click there is the piece's.
TEST_F(FurnitureOverlayTest, AClickJustAfterAPiecesBubbleWentIsNoTapOnThePiece)
{
    const auto [camera, list, listView] =
        StartTappable(R"(<Object tag="MainCamera"><Camera fieldOfView="60"/><CameraController cameras="."/>
        <ScreenRaycaster/><TapRecognizer/><DragRecognizer/></Object>)");
    RunFrames(2);
    const auto view = ViewOf(1);
    ASSERT_TRUE(view);
    const auto content = view->ContentView;
    // Tall enough that its bubble, over its top, lies on it on the screen.
    const auto box = content->GetObject()->AddComponent<BoxCollider>();
    box->Center = {0, 1.5f, 0};
    box->Size = {1, 3, 1};
    ShowActionBubble(view, FurniturePopoverState::CleanUp);
    const auto model = view->ViewModel();
    const auto broom = view->FurnitureActionPopover->AnimatedActionPopover->CleanUpButton;
    int swept = 0;
    const Subscription sweeping = broom->Clicked.Subscribe([&] { ++swept; });
    int pieceTaps = 0;
    const Subscription counting = camera->Tap.Subscribe(
        [&](const Ptr<TapGesture>& gesture) { pieceTaps += gesture->Selection || gesture->StartSelection ? 1 : 0; });
    RunSeconds(0.5);
    Vector2 was{-1, -1};
    for (const Ui::StageItem& item : Ui::Stage::Get().Items())
        if (item.Owner == broom->GetObject().Get() && item.Area)
            was = item.Actual.ToScreen(item.Area->LocalRect()).Center();
    ASSERT_GT(was.X, 0) << "the broom shows";
    const auto behind = Scene::FindFirst<ScreenRaycaster>()->Raycast(was);
    ASSERT_TRUE(behind && behind->GetObject() == content->GetObject()) << "the broom lies over the piece";
    const auto click = [&] {
        Input::Post(InputEvent::MouseMove{was});
        Input::Post(InputEvent::MousePress{MouseButton::Left, true});
        RunFrames(3);
        Input::Post(InputEvent::MousePress{MouseButton::Left, false});
        RunFrames(1);
    };

    // Two clicks: the first is the broom's, which goes; the second, a moment later, finds nothing there.
    click();
    EXPECT_EQ(swept, 1);
    EXPECT_FALSE(broom->GetObject()->IsActiveSelf()) << "the broom went under the click";
    RunFrames(4);
    click();
    EXPECT_EQ(pieceTaps, 0) << "the second click was the piece's";
    EXPECT_FALSE(listView->CurrentInfoView()) << "the piece's info opened";

    // It goes by itself as the player reaches for it.
    for (const int late : {1, 4, 8, 12}) {
        SCOPED_TRACE(fmt::format("{} frames after it went", late));
        model->State = FurniturePopoverState::CleanUp;
        RunFrames(2);
        model->State = FurniturePopoverState::None;
        RunFrames(late);
        click();
        EXPECT_EQ(pieceTaps, 0) << "the piece took the click";
        EXPECT_FALSE(listView->CurrentInfoView()) << "the piece's info opened";
    }
    EXPECT_EQ(swept, 1);
    RunSeconds(1);
    click();
    EXPECT_EQ(pieceTaps, 1);
    EXPECT_TRUE(listView->CurrentInfoView()) << "a click there later shows the piece's info";
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

TEST_F(FurnitureOverlayTest, TheEditBubbleFlipsAndShiftsAStickerAndTurnsOnlyWhatIsOffTheWall)
{
    Add<DB::FurnitureType>([](auto& type) { type.FurnitureTypeId = 37, type.Name = "wallstickers"; });
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 37, f.FurnitureTypeId = 37, f.SizeX = f.SizeZ = 1, f.CanAttachToWall = true;
        f.OccupiedLayer = BaseGridSystem::WallDecorationLayer;
    });
    for (const int colour : {1, 2})
        Add<DB::FurnitureColor>([&](auto& c) { c.FurnitureColorId = colour, c.FurnitureId = 37; });
    const auto sticker = AddPiece(1, 37);
    sticker->IsWallAttachedTo = true;
    sticker->Save();
    const auto rack = AddPiece(2, 1);
    rack->PositionX = 5.5f;
    rack->Save();
    Start();
    Show();
    const auto open = [&](int id) {
        auto edit = WorldOverlay::Spawn<FurnitureEditView>(ViewOf(id)->ContentView);
        edit->SetViewModel(ViewOf(id)->ViewModel());
        RunFrames(1);
        return edit;
    };
    const auto shown = [](const auto& widget) { return widget->GetObject()->IsActiveSelf(); };
    // As the pointer does: through the object's listener, which the bindings hear.
    const auto click = [](const auto& widget) { Ui::EventListener::Get(widget->GetObject())->OnClick(); };

    auto edit = open(1);
    EXPECT_TRUE(shown(edit->FlipButton) && shown(edit->StickerUpButton) && shown(edit->StickerDownButton));
    EXPECT_FALSE(shown(edit->RotateButton)) << "its wall decides which way it faces";
    // Two colours: the bucket is there, and closes and opens them.
    EXPECT_TRUE(shown(edit->PaintBucketButton));
    EXPECT_TRUE(edit->ColorVariationView->IsActiveSelf());
    edit->PaintBucketButton->OnClick();
    EXPECT_FALSE(edit->ColorVariationView->IsActiveSelf());
    edit->PaintBucketButton->OnClick();
    EXPECT_TRUE(edit->ColorVariationView->IsActiveSelf());
    RunFrames(1);
    EXPECT_FLOAT_EQ(edit->ColorVariationView->TransformReference().LocalPosition().Y, -24.2f)
        << "level with the buttons";

    // Flipped and shifted up twice by its buttons, it keeps that look once put down, and only then.
    const auto model = ViewOf(1)->ViewModel();
    ASSERT_TRUE(model->Changer());
    model->IsEdit = true;
    click(edit->FlipButton);
    click(edit->StickerUpButton);
    click(edit->StickerUpButton);
    click(edit->StickerDownButton);
    EXPECT_TRUE(model->Changer()->IsTextureFlipped());
    EXPECT_EQ(Row(1)->TextureTilingAndOffsetX, 0) << "nothing is saved during the edit";
    model->IsEdit = false;
    EXPECT_FLOAT_EQ(Row(1)->TextureTilingAndOffsetX, -1);
    EXPECT_FLOAT_EQ(Row(1)->TextureTilingAndOffsetZ, 1);
    EXPECT_NEAR(Row(1)->TextureTilingAndOffsetW, -0.1f, 1e-5f);
    EXPECT_TRUE(Row(1)->IsWallAttachedTo);
    WorldOverlay::Despawn(edit);

    // A rack of one colour on the floor turns, and has no bucket and no sticker buttons.
    auto other = open(2);
    EXPECT_TRUE(shown(other->RotateButton));
    EXPECT_FALSE(shown(other->PaintBucketButton));
    EXPECT_FALSE(other->ColorVariationView->IsActiveSelf());
    EXPECT_FALSE(shown(other->FlipButton) || shown(other->StickerUpButton) || shown(other->StickerDownButton));
    WorldOverlay::Despawn(other);
}

TEST_F(FurnitureOverlayTest, TheEditBubbleHangsWhereItShowsWholeOverUnderOrBesideItsPiece)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 0.5f, Row(1)->PositionZ = 0.5f;
    Start();
    Show();
    const auto camera = SpawnCamera();
    // A catalogue over the lower part of the screen, which takes touches as the decorate panel does.
    const auto catalogue = Spawn(R"(<Box anchor="bottom" left="0" right="0" bottom="0" height="324" blocks="true"/>)",
                                 Scene::FindWithTag("UIRoot")->GetTransform());
    const auto view = ViewOf(1);
    ASSERT_TRUE(view->BoundsTop());
    auto edit = WorldOverlay::Spawn<FurnitureEditView>(view->BoundsTop());
    edit->SetViewModel(view->ViewModel());
    // Moves the camera so that the top of the piece shows at this point of the screen, from the lower left.
    const auto lookAt = [&](Vector2 viewport) {
        const Vector3 top = view->BoundsTop()->Position();
        const float height = 2 * camera->OrthographicSize;
        camera->GetTransform()->SetPosition({top.X - (viewport.X - 0.5f) * height * camera->Aspect(),
                                             top.Y - (viewport.Y - 0.5f) * height, top.Z - 10});
        RunFrames(3);
        return std::pair{AreaOf(edit->GetObject().Get()), camera->WorldToScreenPoint(top).XY()};
    };
    // The piece on the screen, with the gap that the bubble keeps from it but for rounding.
    const auto pieceArea = [&] {
        std::optional<Rect> box;
        for (const auto& renderer : view->ContentView->GetComponentsInChildren<Renderer>()) {
            const Bounds bounds = renderer->WorldBounds();
            for (const Vector3 corner : {bounds.Min(), bounds.Max()}) {
                const Vector2 at = camera->WorldToScreenPoint(corner).XY();
                box = box ? box->Union({at.X, at.Y, 0, 0}) : Rect{at.X, at.Y, 0, 0};
            }
        }
        const float gap = WorldOverlay::Room::Margin - 1;
        return box ? Rect::FromMinMax(box->Min() - Vector2{gap, gap}, box->Max() + Vector2{gap, gap}) : Rect{};
    };
    const Rect screen = Screen::Area();

    enum class Hangs { Over, Under, Beside };
    struct Case {
        const char* Where;
        Vector2 Viewport;
        int CatalogueHeight;
        Hangs Expected;
    };
    for (const auto& [where, viewport, catalogueHeight, expected] :
         {Case{"mid-screen", {0.5f, 0.55f}, 324, Hangs::Over},
          Case{"high, where a bubble under it would lie behind the catalogue", {0.5f, 0.75f}, 324, Hangs::Over},
          Case{"at the top, with no room over it", {0.5f, 0.97f}, 324, Hangs::Under},
          Case{"at the top, over a catalogue too tall for it to hang under", {0.5f, 0.97f}, 590, Hangs::Beside},
          Case{"near the top, where only the strip over the catalogue beside it has room",
               {0.5f, 0.9f},
               590,
               Hangs::Beside},
          Case{"at the left edge", {0.01f, 0.6f}, 324, Hangs::Over},
          Case{"at the right edge", {0.99f, 0.6f}, 324, Hangs::Over}}) {
        catalogue->GetComponent<Ui::Widget>()->SetHeight(catalogueHeight);
        const auto [bubble, top] = lookAt(viewport);
        const float cover = AreaOf(catalogue.Get()).Max().Y;
        ASSERT_NEAR(cover, catalogueHeight, 1) << where;
        ASSERT_GT(bubble.Width, 100) << where;
        EXPECT_TRUE(screen.Contains(bubble.Min()) && screen.Contains(bubble.Max())) << where;
        EXPECT_GE(bubble.Y, cover - 1) << where << ": not behind the catalogue";
        const Rect piece = pieceArea();
        ASSERT_FALSE(piece.IsEmpty()) << where;
        EXPECT_FALSE(bubble.Overlaps(piece)) << where << ": it neither covers its piece nor touches it";
        const Hangs hangs = bubble.Y >= top.Y - 1     ? Hangs::Over
                            : bubble.Max().Y <= top.Y ? Hangs::Under
                                                      : Hangs::Beside;
        EXPECT_EQ(hangs, expected) << where;
    }
    // Mid-screen it hangs straight over its piece, a margin above it.
    const auto [bubble, top] = lookAt({0.5f, 0.55f});
    EXPECT_NEAR(bubble.Center().X, top.X, 1);
    EXPECT_NEAR(bubble.Y, top.Y + WorldOverlay::Room::Margin, 1);
    WorldOverlay::Despawn(edit);
}

// An alert over the boutique, as the one that asks before a piece with stock is put away, veils the whole screen:
// the bubble behind it stays where it was while the player answers, rather than hop away from the alert's card, and
// once the alert has gone it hangs as before.
TEST_F(FurnitureOverlayTest, ABubbleBehindAnAlertStaysWhereItWas)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 0.5f, Row(1)->PositionZ = 0.5f;
    Start();
    Show();
    const auto camera = SpawnCamera();
    const auto view = ViewOf(1);
    const Vector3 top = view->BoundsTop()->Position();
    camera->GetTransform()->SetPosition({top.X, top.Y - 0.1f * camera->OrthographicSize, top.Z - 10});
    auto edit = WorldOverlay::Spawn<FurnitureEditView>(view->BoundsTop());
    edit->SetViewModel(view->ViewModel());
    RunFrames(3);
    const Rect before = AreaOf(edit->GetObject().Get());
    ASSERT_GT(before.Width, 100);
    // The veil takes every touch; the card lies where the bubble hangs.
    const auto alert = Spawn(R"(<Box anchor="fill" blocks="true" color="#3A2A3F80">
        <Box anchor="center" width="560" height="224" y="60" blocks="true" color="#FFF8F3"/></Box>)",
                             Scene::FindWithTag("UIRoot")->GetTransform());
    RunFrames(3);
    EXPECT_EQ(AreaOf(edit->GetObject().Get()), before);
    Shot("bubble-behind-alert");
    DestroyNow(alert);
    RunFrames(3);
    EXPECT_EQ(AreaOf(edit->GetObject().Get()), before);
    WorldOverlay::Despawn(edit);
}

TEST_F(FurnitureOverlayTest, TheEditBubbleLightsThePiecesColourAndShowsWhatADisplaySellsInThatColour)
{
    Add<DB::Category>([](auto& c) { c.CategoryId = DB::Category::ShoesId, c.SpriteName = "category_shoes"; });
    Add<DB::FurnitureType>([](auto& type) { type.FurnitureTypeId = 32, type.Name = "display_shoes"; });
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 32, f.FurnitureTypeId = 32, f.SizeX = f.SizeZ = 1, f.DisplayName = "Shoe Shelves";
    });
    // Two colours of the display itself, and a third in which it counts as plain furniture.
    const std::tuple<int, float, int> colours[] = {{1, 0.2f, 5}, {2, 0.6f, 5}, {3, 0.9f, 3}};
    for (const auto& [id, red, meta] : colours)
        Add<DB::FurnitureColor>([&](auto& c) {
            c.FurnitureColorId = id, c.FurnitureId = 32, c.Red = red, c.MetaCategoryId = meta;
            c.ColorName = fmt::format("Colour {}", id);
        });
    const auto shelves = AddPiece(1, 32);
    shelves->FurnitureColorId = 2;
    shelves->Save();
    Start();
    Show();
    const auto model = ViewOf(1)->ViewModel();
    auto edit = WorldOverlay::Spawn<FurnitureEditView>(ViewOf(1)->ContentView);
    ASSERT_TRUE(edit);
    edit->SetViewModel(model);
    RunFrames(1);
    const auto lit = [&] {
        std::vector<int> on;
        for (int index = 0; index < std::ssize(edit->ColorVariationButtons); ++index)
            if (edit->ColorVariationButtons[index]->GetComponent<Ui::Toggle>()->IsOn())
                on.push_back(index);
        return on;
    };
    const auto shown = [](const auto& object) { return object && object->IsActiveSelf(); };

    ASSERT_EQ(edit->ColorVariationButtons.size(), 4u);
    EXPECT_EQ(lit(), std::vector<int>{1}) << "the piece's own colour";
    EXPECT_TRUE(shown(edit->ColorVariationButtons[2]->GetObject()));
    EXPECT_FALSE(shown(edit->ColorVariationButtons[3]->GetObject())) << "three colours, three swatches";
    EXPECT_FLOAT_EQ(edit->ColorVariations[0]->GetColor().R, 0.2f);
    EXPECT_FLOAT_EQ(edit->ColorVariations[2]->GetColor().R, 0.9f);
    EXPECT_EQ(edit->SelectedColorLabel->Text(), "Colour 2");
    EXPECT_TRUE(shown(edit->ImageDisplaySellCategorySprite->GetObject()));
    EXPECT_EQ(edit->ImageDisplaySellCategorySprite->SpriteName(), "category_shoes");

    // A tap on the third swatch recolours the piece, moves the light there, and makes it plain furniture.
    Ui::EventListener::Get(edit->ColorVariationButtons[2]->GetObject())->OnClick();
    RunFrames(1);
    EXPECT_EQ(Row(1)->FurnitureColorId, 3);
    EXPECT_EQ(lit(), std::vector<int>{2});
    EXPECT_EQ(edit->SelectedColorLabel->Text(), "Colour 3");
    EXPECT_FALSE(shown(edit->ImageDisplaySellCategorySprite->GetObject()));
    // Three colours float a little higher, and keep there as the bubble is laid out again and the bucket opens them.
    const auto height = [&] { return edit->ColorVariationView->TransformReference().LocalPosition().Y; };
    EXPECT_FLOAT_EQ(height(), 15);
    edit->PaintBucketButton->OnClick();
    edit->PaintBucketButton->OnClick();
    RunFrames(1);
    EXPECT_TRUE(shown(edit->ColorVariationView));
    EXPECT_FLOAT_EQ(height(), 15);

    // The hint names the piece, and comes and goes with the view model's flag.
    EXPECT_FALSE(shown(edit->FurnitureHints));
    model->ShowFurnitureHints = true;
    RunFrames(1);
    EXPECT_TRUE(shown(edit->FurnitureHints));
    EXPECT_EQ(edit->FurnitureHintsNameLabel->Text(), "Shoe Shelves");
    model->ShowFurnitureHints = false;
    RunFrames(1);
    EXPECT_FALSE(shown(edit->FurnitureHints));
    WorldOverlay::Despawn(edit);
}

TEST_F(FurnitureOverlayTest, TheStockArrowComesAfterADelayOfItsOwnUpToTheLongestAndStocksByItsButton)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto open = [&] {
        auto popover = WorldOverlay::Spawn<FurnitureStockPopover>(ViewOf(1)->ContentView);
        popover->SetViewModel(ViewOf(1)->ViewModel());
        return popover;
    };
    // No delay still waits for a following frame.
    auto popover = open();
    ASSERT_TRUE(popover && popover->Arrow && popover->ArrowButton);
    popover->MaxDelay = 0;
    EXPECT_FALSE(popover->Arrow->IsActiveSelf());
    RunFrames(2);
    EXPECT_TRUE(popover->Arrow->IsActiveSelf());
    WorldOverlay::Despawn(popover);

    // Over many popovers the waits spread over the whole range and never pass it.
    std::vector<int> frames;
    for (int run = 0; run < 12; ++run) {
        popover = open();
        popover->MaxDelay = 1;
        int count = 0;
        while (!popover->Arrow->IsActiveSelf() && count < 60) {
            RunFrames(1);
            ++count;
        }
        frames.push_back(count);
        WorldOverlay::Despawn(popover);
    }
    EXPECT_LE(std::ranges::max(frames), 32) << "one second at thirty frames, and the frame that starts it";
    EXPECT_GT(std::ranges::max(frames) - std::ranges::min(frames), 10);
}

// A dirty empty piece offered for stocking shows no dirt any more, and a relaunch before anything else changes the
// piece finds it clean too.
TEST_F(FurnitureOverlayTest, ADirtyPieceOfferedForStockingIsCleanAndStaysCleanAfterARelaunch)
{
    AddPiece(1, 1);
    Start();
    Show();
    Player()->UserLevel = 10;
    Data->SetGameTime(2200);
    Service->SetFurnitureCleanUpNow(ViewOf(1)->FurnitureNew());
    ViewOf(1)->ViewModel()->UpdateButton();
    ASSERT_EQ(ViewOf(1)->ViewModel()->State, FurniturePopoverState::CleanUp);

    ViewOf(1)->FurnitureStockPopover = WorldOverlay::Spawn<FurnitureStockPopover>(ViewOf(1)->ContentView);
    ViewOf(1)->FurnitureStockPopover->SetViewModel(ViewOf(1)->ViewModel());
    ViewOf(1)->ViewModel()->UpdateButton();
    EXPECT_EQ(ViewOf(1)->ViewModel()->State, FurniturePopoverState::None);
    EXPECT_EQ(Row(1)->NextCleanUpTime, 0);
    WorldOverlay::Despawn(ViewOf(1)->FurnitureStockPopover);

    Reopen();
    Start();
    EXPECT_EQ(Row(1)->NextCleanUpTime, 0) << "the save holds the piece clean";
    Load();
    EXPECT_FALSE(Loaded(1)->HasFurnitureCleanUp());
}

// Offered for stocking while the save refuses the piece's write, a dirty piece stays dirty in play, as the save and
// its row hold it, and is cleaned once the save takes it.
TEST_F(FurnitureOverlayTest, ADirtyPieceOfferedForStockingWhoseSaveFailsStaysDirty)
{
    AddPiece(1, 1);
    Start();
    Show();
    Player()->UserLevel = 10;
    Data->SetGameTime(2200);
    Service->SetFurnitureCleanUpNow(ViewOf(1)->FurnitureNew());
    ViewOf(1)->FurnitureStockPopover = WorldOverlay::Spawn<FurnitureStockPopover>(ViewOf(1)->ContentView);
    ViewOf(1)->FurnitureStockPopover->SetViewModel(ViewOf(1)->ViewModel());
    const auto saved = [&] {
        return Data->Connection()->ExecuteScalar<float>(
            "select next_clean_up_time from user_furniture where user_furniture_id = 1");
    };
    {
        const RefusedCommits refused(Data, {"user_furniture"});
        EXPECT_THROW(ViewOf(1)->ViewModel()->UpdateButton(), SQLite::SQLiteException);
    }
    EXPECT_EQ(saved(), 2200);
    EXPECT_EQ(Row(1)->NextCleanUpTime, 2200);
    EXPECT_EQ(Loaded(1)->NextCleanUpTime.Get(), 2200) << "the piece in play is as dirty as its save";

    ViewOf(1)->ViewModel()->UpdateButton();
    EXPECT_EQ(ViewOf(1)->ViewModel()->State, FurniturePopoverState::None);
    EXPECT_EQ(saved(), 0);
    WorldOverlay::Despawn(ViewOf(1)->FurnitureStockPopover);
}

TEST_F(FurnitureOverlayTest, ActionBubblesOfPiecesSideBySideStackRatherThanCoverOneAnother)
{
    for (const int id : {1, 2, 3})
        AddPiece(id, 1);
    Row(2)->PositionX = 0.5f;
    Row(2)->Save();
    Start();
    Show();
    SpawnSpacing();
    std::vector<Handle<Ui::Button>> buttons;
    for (const int id : {1, 2, 3}) {
        const auto view = ViewOf(id);
        buttons.push_back(ShowActionBubble(view, FurniturePopoverState::CleanUp)->AnimatedActionPopover->CleanUpButton);
    }
    RunSeconds(1);
    for (const auto& button : buttons)
        ASSERT_TRUE(button->GetObject()->IsActiveInHierarchy());
    for (int first = 0; first < 3; ++first)
        for (int second = first + 1; second < 3; ++second)
            EXPECT_FALSE(WorldAreaOf(buttons[first]).Overlaps(WorldAreaOf(buttons[second])))
                << "the bubbles of pieces " << first + 1 << " and " << second + 1;
    // Still so frames later: each frame lays them out anew from where their pieces put them.
    RunFrames(10);
    EXPECT_FALSE(WorldAreaOf(buttons[0]).Overlaps(WorldAreaOf(buttons[1])));
    // A short column: each just clears the one below it, though the overlay's space is scaled to the screen.
    std::vector<float> bottoms;
    for (const auto& button : buttons)
        bottoms.push_back(WorldAreaOf(button).Y);
    const auto [lowest, highest] = std::ranges::minmax(bottoms);
    EXPECT_LT(highest - lowest, 3 * WorldAreaOf(buttons[0]).Height);
    for (const int id : {1, 2, 3})
        WorldOverlay::Despawn(ViewOf(id)->FurnitureActionPopover);
}

// Neighbours whose bubbles would overlap, one a little to the side of the other: the bubble further back moves aside,
// away from the one in front, and keeps its height, so that the two stand in a row rather than a column.
TEST_F(FurnitureOverlayTest, ActionBubblesOfNeighboursOffToOneSideStandInARow)
{
    for (const int id : {1, 2})
        AddPiece(id, 1);
    Start();
    Show();
    std::vector<Handle<Ui::Button>> buttons;
    for (const int id : {1, 2}) {
        const auto view = ViewOf(id);
        buttons.push_back(ShowActionBubble(view, FurniturePopoverState::CleanUp)->AnimatedActionPopover->CleanUpButton);
    }
    RunSeconds(1);
    const auto ahead = ViewOf(1)->FurnitureActionPopover->GetTransform();
    const auto back = ViewOf(2)->FurnitureActionPopover->GetTransform();
    const Vector3 home = ahead->Position();
    SpawnSpacing();
    // Without a camera the bubbles stay where they are put: the one behind a third of a width to the side, and a
    // little higher.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        ahead->SetPosition(home);
        const Rect front = WorldAreaOf(buttons[0]);
        back->SetPosition(home + Vector3{side * front.Width / 3, front.Height / 4, 0});
        const Rect before = WorldAreaOf(buttons[1]);
        ASSERT_TRUE(before.Overlaps(front));
        RunFrames(2);
        const Rect after = WorldAreaOf(buttons[1]);
        EXPECT_FALSE(after.Overlaps(front));
        EXPECT_FLOAT_EQ(after.Y, before.Y) << "it keeps its height";
        EXPECT_GT(side * (after.X - before.X), 0) << "it moves away from the one in front";
        EXPECT_EQ(WorldAreaOf(buttons[0]), front) << "the front one stays";
    }
    for (const int id : {1, 2})
        WorldOverlay::Despawn(ViewOf(id)->FurnitureActionPopover);
}

// A bubble that its piece puts under a column of buttons at the side of the screen, under the bar along its top or off
// its edge moves the least way that shows it whole: beside a column at its own height, under a bar straight down; and
// one under a pill drawn below a button, which takes no touch, moves clear of that too.
TEST_F(FurnitureOverlayTest, AnActionBubbleUnderTheScreensColumnsOrOffTheScreenMovesInwardsAndStaysTappable)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto spacing = SpawnSpacing();
    const auto camera = SpawnCamera();
    const auto ui = Scene::FindWithTag("UIRoot")->GetTransform();
    // As the offers down the right-hand side and the status bar take touches.
    const auto column = Spawn(
        R"(<Box id="OfferColumn" anchor="top-right" top="120" right="24" width="120" height="420" blocks="true"/>)",
        ui);
    const auto bar =
        Spawn(R"(<Box id="TopBar" anchor="top" left="0" right="0" top="0" height="96" blocks="true"/>)", ui);
    const auto view = ViewOf(1);
    const auto button = ShowActionBubble(view, FurniturePopoverState::CleanUp)->AnimatedActionPopover->CleanUpButton;
    // Where the bubble shows with the camera putting its piece at this point of the screen, from the lower left, as
    // its piece puts it, and then as it is kept.
    const auto lookAt = [&](Vector2 viewport) {
        const Vector3 at = view->ContentView->Position();
        const float height = 2 * camera->OrthographicSize;
        camera->GetTransform()->SetPosition(
            {at.X - (viewport.X - 0.5f) * height * camera->Aspect(), at.Y - (viewport.Y - 0.5f) * height, at.Z - 10});
        const PutAndKept areas = Space(spacing, {button->GetObject().Get()}).front();
        return std::pair{areas.Put, areas.Kept};
    };
    const Rect screen = Screen::Area();
    const Rect columnArea = AreaOf(column.Get()), barArea = AreaOf(bar.Get());
    ASSERT_NEAR(columnArea.Width, 120, 1);
    ASSERT_NEAR(barArea.Y, screen.YMax() - 96, 1);

    enum class Moves { Not, Left, Right, Down, Inwards };
    struct Case {
        const char* Where;
        Vector2 Viewport;
        Moves Expected;
    };
    for (const auto& [where, viewport, expected] :
         {Case{"in the open", {0.5f, 0.45f}, Moves::Not}, Case{"under the column", {0.95f, 0.5f}, Moves::Left},
          Case{"off the left edge", {0.0f, 0.45f}, Moves::Right}, Case{"under the bar", {0.5f, 0.9f}, Moves::Down},
          Case{"under the bar and the column", {0.95f, 0.9f}, Moves::Inwards}}) {
        SCOPED_TRACE(where);
        const auto [put, kept] = lookAt(viewport);
        ASSERT_GT(put.Width, 20);
        const bool coveredWhenPut = put.Overlaps(columnArea) || put.Overlaps(barArea) || put.X < 0;
        ASSERT_EQ(coveredWhenPut, expected != Moves::Not) << "the case puts the bubble where it is meant to";
        EXPECT_TRUE(screen.Contains(kept.Min()) && screen.Contains(kept.Max()));
        EXPECT_FALSE(kept.Overlaps(columnArea) || kept.Overlaps(barArea));
        EXPECT_TRUE(CanTap("CleanUpButton"));
        switch (expected) {
        case Moves::Not: EXPECT_EQ(kept, put); break;
        case Moves::Left:
            EXPECT_LT(kept.X, put.X);
            EXPECT_LE(kept.XMax(), columnArea.X);
            break;
        case Moves::Right: EXPECT_GT(kept.X, put.X); break;
        case Moves::Down: EXPECT_LT(kept.Y, put.Y); break;
        case Moves::Inwards: EXPECT_TRUE(kept.X < put.X && kept.Y < put.Y); break;
        }
        if (expected == Moves::Left || expected == Moves::Right)
            EXPECT_NEAR(kept.Y, put.Y, 1) << "it keeps its height";
        if (expected == Moves::Down)
            EXPECT_NEAR(kept.X, put.X, 1) << "it keeps to its piece";
        if (expected == Moves::Left)
            EXPECT_LE(kept.XMax(), columnArea.X - WorldOverlay::Room::Margin + 1) << "it keeps the margin";
    }

    // An offer's button takes touches, but the pill with its time left hangs below it, past what it takes: a bubble
    // whose top would lie under the pill alone moves clear of it too, by the margin.
    const auto offer = Spawn(
        R"(<Box id="OfferButton" anchor="top-left" top="200" left="300" width="72" height="72" blocks="true"/>)", ui);
    const auto pill = Spawn(
        R"(<Box id="TimerPill" anchor="top-left" top="258" left="286" width="100" height="28" color="white" radius="round"/>)",
        ui);
    const Rect offerArea = AreaOf(offer.Get()), pillArea = AreaOf(pill.Get());
    ASSERT_NEAR(pillArea.Y, offerArea.Y - 14, 1);
    const Vector2 open{0.5f, 0.45f};
    const Rect openPut = lookAt(open).first;
    const Vector2 underPill{open.X + (pillArea.Center().X - openPut.Center().X) / screen.Width,
                            open.Y + (pillArea.Y + 7 - openPut.YMax()) / screen.Height};
    const auto [put, kept] = lookAt(underPill);
    ASSERT_TRUE(put.Overlaps(pillArea) && !put.Overlaps(offerArea)) << "the bubble's top lies under the pill alone";
    EXPECT_FALSE(kept.Overlaps(pillArea) || kept.Overlaps(offerArea));
    const float margin = WorldOverlay::Room::Margin - 1;
    EXPECT_FALSE(kept.Overlaps(
        Rect::FromMinMax(pillArea.Min() - Vector2{margin, margin}, pillArea.Max() + Vector2{margin, margin})))
        << "it keeps the margin";
    EXPECT_TRUE(CanTap("CleanUpButton"));
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// At rest the spacing makes the moves it found before without working them out again, every frame as the follower puts
// the bubble back over its piece: the bubble stays exactly where it was kept. A column shown or hidden over a bubble
// that has not moved, and the piece's own bubble moved by the camera, are each seen on the next frame.
TEST_F(FurnitureOverlayTest, AnActionBubbleAtRestStaysWhereItIsKeptAndSeesWhatChangesAroundIt)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto spacing = SpawnSpacing();
    const auto camera = SpawnCamera();
    const auto ui = Scene::FindWithTag("UIRoot")->GetTransform();
    const auto view = ViewOf(1);
    const auto button = ShowActionBubble(view, FurniturePopoverState::CleanUp)->AnimatedActionPopover->CleanUpButton;
    const SceneObject* object = button->GetObject().Get();
    const Vector3 at = view->ContentView->Position();
    camera->GetTransform()->SetPosition({at.X, at.Y, at.Z - 10});
    const Rect put = Space(spacing, {object}).front().Put;
    ASSERT_GT(put.Width, 20);

    // A column of buttons appears over the bubble, which stands still.
    const float right = Screen::Area().XMax() - put.XMax() - 10;
    const auto column = Spawn(fmt::format(R"(<Box id="Column" anchor="top-right" top="0" right="{}" width="{}" )"
                                          R"(height="{}" blocks="true"/>)",
                                          right, put.Width / 2, Screen::Area().Height),
                              ui);
    RunFrames(1);
    const Rect columnArea = AreaOf(column.Get());
    ASSERT_TRUE(columnArea.Overlaps(put));
    const Rect kept = AreaOf(object);
    EXPECT_FALSE(kept.Overlaps(columnArea)) << "the bubble moves clear of the new column at once";
    for (int frame = 0; frame < 5; ++frame) {
        RunFrames(1);
        EXPECT_EQ(AreaOf(object), kept) << "at rest, frame " << frame;
    }
    EXPECT_TRUE(CanTap("CleanUpButton"));

    // The camera moves the piece's bubble down the screen, the column still beside it.
    const float pixels = 2 * camera->OrthographicSize / Screen::Area().Height;
    camera->GetTransform()->SetPosition({at.X, at.Y + 40 * pixels, at.Z - 10});
    RunFrames(1);
    const Rect lower = AreaOf(object);
    EXPECT_NEAR(lower.Y, kept.Y - 40, 1) << "it follows its piece";
    EXPECT_NEAR(lower.X, kept.X, 1);
    EXPECT_FALSE(lower.Overlaps(columnArea));

    // The column gives way to one as wide a little further in, so that as much covers the screen as before.
    camera->GetTransform()->SetPosition({at.X, at.Y, at.Z - 10});
    RunFrames(2);
    EXPECT_EQ(AreaOf(object), kept);
    const auto further = Spawn(fmt::format(R"(<Box id="Further" anchor="top-right" top="0" right="{}" width="{}" )"
                                           R"(height="{}" blocks="true"/>)",
                                           right + put.Width / 4, put.Width / 2, Screen::Area().Height),
                               ui);
    column->SetActive(false);
    RunFrames(1);
    const Rect furtherArea = AreaOf(further.Get());
    ASSERT_LT(furtherArea.X, columnArea.X);
    EXPECT_FALSE(AreaOf(object).Overlaps(furtherArea)) << "it moves clear of where the column is now";
    EXPECT_LT(AreaOf(object).X, kept.X);

    // The columns go, and the bubble, at rest meanwhile, goes back over its piece.
    further->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(AreaOf(object), put) << "nothing covers it any more";
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// What a piece earned or cost rises over it, each kind on a label of its own: a clean-up's coins and its experience
// both show, a price shows as minus, on the money label in either currency, and a gain hides a price beside it. The
// developer's hooks show their amounts the same way.
TEST_F(FurnitureOverlayTest, WhatAPieceEarnedRisesOverItEachKindOnALabelOfItsOwn)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto popover = WorldOverlay::Spawn<FurnitureActionPopover>(view->ContentView);
    view->FurnitureActionPopover = popover;
    popover->SetViewModel(view->ViewModel());
    const AnimatedReward& rising = *popover->AnimatedReward;
    const auto shown = [](const Handle<Ui::Label>& label) {
        return label->GetObject()->IsActiveSelf() ? label->Text() : std::string("(none)");
    };
    using Reward = FurnitureViewModel::Reward;
    struct Case {
        const char* What;
        Reward Paid;
        std::string Money, Exp;
    };
    for (const auto& [what, paid, money, exp] :
         {Case{"a clean-up",
               {.FurnitureCleanUpCoinGain = 40, .FurnitureCleanUpXpGain = 12, .IsBonus = true},
               "+40 cash bonus",
               "+12 exp"},
          Case{"a price in coins", {.BuyFurnitureCoinCost = 500}, "-500 cash", "(none)"},
          Case{"a price in gems", {.BuyFurnitureGemCost = 20}, "-20 gems", "(none)"},
          Case{"a gain beside a price", {.AssetCleanUpCoinGain = 7, .BuyFurnitureCoinCost = 500}, "+7 cash", "(none)"},
          Case{"experience alone", {.StockXpGain = 3}, "(none)", "+3 exp"}}) {
        SCOPED_TRACE(what);
        view->ViewModel()->ShowRewardRequest.Raise(paid);
        RunSeconds(0.3);
        EXPECT_EQ(shown(rising.CoinsLabel), money);
        EXPECT_EQ(shown(rising.XpLabel), exp);
        EXPECT_EQ(shown(rising.GemsLabel), "(none)");
        RunSeconds(1.5);
        EXPECT_EQ(shown(rising.CoinsLabel), "(none)") << "it rose and went";
        EXPECT_EQ(shown(rising.XpLabel), "(none)");
    }
    popover->TestAIBuyAnimations();
    RunSeconds(0.4);
    Shot("piece-reward");
    // Two kinds at once rise on lines 40 apart, clear of each other at the headline size.
    for (const auto& label : {rising.CoinsLabel, rising.GemsLabel, rising.XpLabel, rising.TipsLabel})
        EXPECT_EQ(label->FontSize(), 32) << label->Name();
    EXPECT_EQ(shown(rising.CoinsLabel), "+1000 cash");
    EXPECT_EQ(shown(rising.XpLabel), "+1000 exp");
    popover->TestTipsAnimations();
    EXPECT_EQ(shown(rising.CoinsLabel), "+50 cash");
    EXPECT_EQ(shown(rising.TipsLabel), "+25 tips");
    popover->TestXpAnimation();
    EXPECT_EQ(shown(rising.XpLabel), "+1000 exp");
    popover->TestCoinsAnimation();
    EXPECT_EQ(shown(rising.CoinsLabel), "+1000 cash");
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// What a piece earned rises over the bubbles of the pieces around it, those spawned after its own among them: the
// figure had been drawn under a later bubble that stood where it rose, and read "+13 ca".
TEST_F(FurnitureOverlayTest, WhatAPieceEarnedRisesOverTheBubblesAroundIt)
{
    AddPiece(1, 1);
    AddPiece(2, 1);
    Start();
    Show();
    std::array<Handle<FurnitureActionPopover>, 2> popovers;
    for (const int id : {1, 2}) {
        const auto view = ViewOf(id);
        popovers[id - 1] = WorldOverlay::Spawn<FurnitureActionPopover>(view->ContentView);
        view->FurnitureActionPopover = popovers[id - 1];
        popovers[id - 1]->SetViewModel(view->ViewModel());
    }
    ViewOf(2)->ViewModel()->State = FurniturePopoverState::CleanUp;
    popovers[0]->TestCoinsAnimation();
    RunSeconds(0.3);
    std::optional<Ui::StageItem::Order> rising, latest;
    // The later piece's bubble: all that it draws but its own rising labels, which lie at the same depth.
    const auto later = popovers[1]->GetTransform(), laterRewards = popovers[1]->AnimatedReward->GetTransform();
    for (const Ui::StageItem& item : Ui::Stage::Get().Items()) {
        const auto place = item.Owner->GetTransform();
        if (item.Owner == popovers[0]->AnimatedReward->CoinsLabel->GetObject().Get())
            rising = item.Rank;
        else if (place->IsInside(later) && !place->IsInside(laterRewards))
            latest = std::max(latest.value_or(item.Rank), item.Rank);
    }
    ASSERT_TRUE(rising) << "the coins rise";
    ASSERT_TRUE(latest) << "the later piece shows its bubble";
    EXPECT_GT(*rising, *latest);
    for (auto& popover : popovers)
        WorldOverlay::Despawn(popover);
}

// A shopper asking for a hand stands by a piece, and her bubble would lie over the piece's: hers stays over her, where
// a player looks for it, and the piece's moves clear of it, so that both can be tapped.
TEST_F(FurnitureOverlayTest, APiecesActionBubbleKeepsClearOfAShoppersAndBothStayTappable)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto spacing = SpawnSpacing();
    const auto view = ViewOf(1);
    const Vector3 at = view->ContentView->Position();
    const auto camera = SpawnCameraFacing(at);
    ShowActionBubble(view, FurniturePopoverState::CleanUp);
    // She stands a little in front of the piece, lower on the screen, so that her bubble, which hangs higher over its
    // mark, lies over the piece's.
    const auto her = SpawnStandingAt(at);
    auto shopper = WorldOverlay::Spawn<CharacterActionPopover>(her);
    ASSERT_TRUE(shopper);
    shopper->CleanUpButton->SetActive(true);
    const SceneObject* pieces = view->FurnitureActionPopover->AnimatedActionPopover->CleanUpButton->GetObject().Get();
    const SceneObject* hers = shopper->CleanUpButton.Get();
    const Overlap put = SpaceApart(spacing, hers, pieces, [&] { Level(camera, her, at, hers, pieces); });
    ASSERT_FALSE(HasFailure());
    // Her button pulses, so it is a little larger or smaller from frame to frame.
    EXPECT_NEAR(put.Stays.Kept.Center().X, put.Stays.Put.Center().X, 1) << "the shopper's stays over her";
    EXPECT_NEAR(put.Stays.Kept.Center().Y, put.Stays.Put.Center().Y, 1) << "the shopper's stays over her";
    Shot("bubble-beside-shopper");
    // Once she has been helped her bubble shows nothing to tap, and the piece's goes back over its piece.
    shopper->CleanUpButton->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(AreaOf(pieces), put.Moves.Put);
    WorldOverlay::Despawn(shopper);
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// The pet wanders the floor on its own and may lie down by a sold-out rack, its bubble over the rack's: the pet's stays
// over it, and the rack's moves clear of it, so that the player never has to wait for the pet to move on.
TEST_F(FurnitureOverlayTest, APiecesActionBubbleKeepsClearOfThePetsAndBothStayTappable)
{
    AddPiece(1, 1);
    Row(1)->PositionX = 0.5f, Row(1)->PositionZ = 0.5f;
    Start();
    Show();
    const auto spacing = SpawnSpacing();
    const auto view = ViewOf(1);
    const Vector3 at = view->ContentView->Position();
    const auto camera = SpawnCameraFacing(at);
    ShowActionBubble(view, FurniturePopoverState::SoldOut);
    const auto pet = SpawnStandingAt(at);
    auto popover = WorldOverlay::Spawn<PetActionPopover>(pet);
    ASSERT_TRUE(popover);
    popover->ShowWakeUpButton();
    const SceneObject* pieces = view->FurnitureActionPopover->AnimatedActionPopover->SoldOutButton->GetObject().Get();
    const SceneObject* pets = popover->WakeUpButton->GetObject().Get();
    const Overlap put = SpaceApart(spacing, pets, pieces, [&] { Level(camera, pet, at, pets, pieces); });
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(put.Stays.Kept, put.Stays.Put) << "the pet's stays over it";
    Shot("bubble-beside-pet");
    // Once the pet is awake its bubble shows nothing, and the rack's goes back over its rack.
    Tap("PetActionPopover/IsNormalMode/WakeUpButton");
    RunFrames(2);
    EXPECT_EQ(AreaOf(pieces), put.Moves.Put);
    WorldOverlay::Despawn(popover);
    WorldOverlay::Despawn(view->FurnitureActionPopover);
}

// The pet's bubble does not wait for the floor's normal mode, as the shoppers' and the pieces' do: in decorate it shows
// its button, which can be tapped, and it goes when the button is answered.
TEST_F(FurnitureOverlayTest, ThePetsBubbleShowsItsButtonInEveryModeOfTheFloor)
{
    Start();
    Show();
    Game->CharacterService = New<Korrin::Services::CharacterService>(Data, nullptr);
    Game->CharacterService->SetCanDoNormalAction(false);
    const auto camera = SpawnCameraFacing({5, 0, 5});
    const auto pet = SpawnStandingAt({5, 0, 5});
    auto popover = WorldOverlay::Spawn<PetActionPopover>(pet);
    ASSERT_TRUE(popover);
    popover->ShowWakeUpButton();
    RunFrames(2);
    EXPECT_TRUE(popover->IsNormalMode->IsActiveSelf()) << "not kept down by the mode";
    EXPECT_TRUE(CanTap("PetActionPopover/IsNormalMode/WakeUpButton"));
    Tap("PetActionPopover/IsNormalMode/WakeUpButton");
    RunFrames(1);
    EXPECT_FALSE(popover->IsNormalMode->IsActiveSelf()) << "answered, it goes";
    popover->ShowPlayButton();
    Game->CharacterService->SetCanDoNormalAction(true);
    RunFrames(1);
    EXPECT_TRUE(popover->IsNormalMode->IsActiveSelf());
    popover->HidePlayButton();
    EXPECT_FALSE(popover->IsNormalMode->IsActiveSelf());
    WorldOverlay::Despawn(popover);
    Game->CharacterService->Destroy();
}

// A pet made from its template hangs its own bubble by the overlay camera. Asleep it offers the wake-up button, whose
// tap wakes it once and takes the bubble down; its play button goes when it stops asking; put away with another pet,
// neither it nor its bubble stays.
TEST_F(FurnitureOverlayTest, APetWakesOnceAtItsButtonAndGoesWithItsBubble)
{
    Start();
    Show();
    SpawnCameraFacing({5, 0, 5});
    const auto spawnPet = [](Vector3 at) {
        return Instantiate(Resources::Require<SceneObject>(PetView::TemplatePath), at, Quaternion::Identity)
            ->GetComponent<PetView>();
    };
    const auto pet = spawnPet({5, 0, 5});
    const auto other = spawnPet({7, 0, 5});
    RunFrames(1);
    ASSERT_TRUE(pet->ActionPopover && other->ActionPopover);
    const Handle<SceneObject> bubbles[] = {pet->ActionPopover->GetObject(), other->ActionPopover->GetObject()};
    EXPECT_FALSE(pet->ActionPopover->IsNormalMode->IsActiveSelf()) << "nothing to ask at first";

    pet->BehaviorTree->EventRaised.Raise(Ai::MindEvent{.Name = "Sleep"});
    RunFrames(2);
    ASSERT_TRUE(CanTap("PetActionPopover/IsNormalMode/WakeUpButton"));
    // Clicked at once, as the mind keeps an event only until its next tick.
    pet->ActionPopover->WakeUpButton->Clicked.Raise();
    EXPECT_TRUE(pet->BehaviorTree->TakeEvent("WakeUp"));
    EXPECT_FALSE(pet->BehaviorTree->TakeEvent("WakeUp")) << "woken once";
    RunFrames(1);
    EXPECT_FALSE(pet->ActionPopover->IsNormalMode->IsActiveSelf());

    // A pet that has stopped waiting to play takes its play button down, which would otherwise call the feeder for
    // nothing.
    pet->BehaviorTree->EventRaised.Raise(Ai::MindEvent{.Name = "RequestPlay"});
    RunFrames(1);
    EXPECT_TRUE(pet->ActionPopover->IsNormalMode->IsActiveSelf());
    pet->BehaviorTree->EventRaised.Raise(Ai::MindEvent{.Name = "StopAskingToPlay"});
    RunFrames(1);
    EXPECT_FALSE(pet->ActionPopover->IsNormalMode->IsActiveSelf());

    EXPECT_EQ(PetView::PetViewList().size(), 2u);
    PetView::RemoveAllPets();
    RunFrames(1);
    EXPECT_TRUE(PetView::PetViewList().empty());
    EXPECT_FALSE(pet);
    EXPECT_FALSE(other);
    for (const auto& bubble : bubbles)
        EXPECT_FALSE(bubble) << "no bubble left behind";
}

// Two shoppers asking for a hand stand side by side, and their bubbles would lie over one another: the bubble of the
// one nearer the front stays over her, the other's moves clear of it, as the pieces' bubbles do, and both can be
// tapped.
TEST_F(FurnitureOverlayTest, ShoppersBubblesKeepClearOfOneAnotherAndTheFrontOneStaysOverHer)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto spacing = SpawnSpacing();
    const Vector3 at = ViewOf(1)->ContentView->Position();
    SpawnCameraFacing(at);
    const auto front = SpawnStandingAt(at);
    const auto behind = SpawnStandingAt(at + Vector3{0.1f, 0.1f, 0});
    auto first = WorldOverlay::Spawn<CharacterActionPopover>(front);
    auto second = WorldOverlay::Spawn<CharacterActionPopover>(behind);
    ASSERT_TRUE(first && second);
    first->CleanUpButton->SetActive(true);
    second->CleanUpButton->SetActive(true);
    const Overlap put = SpaceApart(spacing, first->CleanUpButton.Get(), second->CleanUpButton.Get());
    ASSERT_FALSE(HasFailure());
    // A button pulses, so it is a little larger or smaller from frame to frame.
    EXPECT_NEAR(put.Stays.Kept.Center().X, put.Stays.Put.Center().X, 1) << "the front shopper's stays over her";
    EXPECT_NEAR(put.Stays.Kept.Center().Y, put.Stays.Put.Center().Y, 1) << "the front shopper's stays over her";
    WorldOverlay::Despawn(first);
    WorldOverlay::Despawn(second);
}

TEST_F(FurnitureOverlayTest, APodiumPutBackTakesWhatStandsOnItWithIt)
{
    AddPiece(1, 15);
    AddPiece(2, 1, 0, 0, 1);
    for (const int id : {1, 2})
        Row(id)->PositionX = 2.5f, Row(id)->PositionZ = 2.5f;
    Start();
    Show();
    ASSERT_EQ(ViewOf(1)->Attachment, ViewOf(2));
    auto edit = WorldOverlay::Spawn<FurnitureEditView>(ViewOf(1)->ContentView);
    ASSERT_TRUE(edit);
    edit->SetViewModel(ViewOf(1)->ViewModel());
    RunFrames(1);
    edit->RemoveFurniture();
    RunFrames(2);
    EXPECT_FALSE(Row(1));
    EXPECT_FALSE(Row(2)) << "nothing is left standing in the air";
    EXPECT_EQ(Grid->GetCount(2, 2, BaseGridSystem::OccupiedLayer), 0);
    WorldOverlay::Despawn(edit);
}

TEST_F(FurnitureViewTest, ClearingASoldOutProductOfAnItemAndPropsPaysWhatItsBubbleShowsOnce)
{
    AddPiece(1, 1, 500, 0);
    Start();
    const auto product = Data->GetProduct(500);
    product->ItemId = 1;
    product->PropsId = 1;
    product->CleanUpXpGain = 4;
    Show();
    const auto model = ViewOf(1)->ViewModel();
    FurnitureViewModel::Reward shown;
    const auto heard =
        model->ShowRewardRequest.Subscribe([&](const FurnitureViewModel::Reward& reward) { shown = reward; });
    const int coins = Player()->UserCoin;
    const int xp = Player()->UserXp;
    model->CleanUpFurniture();
    EXPECT_GT(shown.TotalCoinGain(), 0);
    EXPECT_GT(shown.TotalXpGain(), 0);
    EXPECT_EQ(Player()->UserCoin - coins, shown.TotalCoinGain());
    EXPECT_EQ(Player()->UserXp - xp, shown.TotalXpGain());
    EXPECT_EQ(Row(1)->ProductId, 0);
}

TEST_F(FurnitureViewTest, TheRigShowsTheShareOfItsLocatorsRoundedUpAndKnowsWhichTakeProps)
{
    const auto rig = Rig(0);
    rig->Init();
    ASSERT_EQ(rig->Locators.size(), 4u);
    EXPECT_EQ(rig->ArtModel->Name(), "Rack16");
    EXPECT_EQ(rig->Locators[0]->Name(), "Loc_01") << "sorted by name";
    EXPECT_EQ(FurnitureController::GetLocatorPropsType(*rig->Locators[3]), "bag");
    EXPECT_EQ(FurnitureController::GetLocatorPropsType(*rig->Locators[0]), "");
    rig->PropsMappings = {{"Shoe", "b1", "p1"}, {"Bag", "b2", "p2"}};
    ASSERT_NE(rig->GetPropsMappingFromType("bag"), nullptr) << "case is ignored";
    EXPECT_EQ(rig->GetPropsMappingFromType("bag")->PropsBundleName, "b2");
    EXPECT_EQ(rig->GetPropsMappingFromType("hat"), nullptr);

    for (const auto& [share, shown] : std::vector<std::pair<float, int>>{{0.375f, 2}, {0, 0}, {1, 4}, {0.01f, 1}}) {
        rig->DisplayStockPercentage = share;
        rig->DisplayStock();
        const auto active =
            std::ranges::count_if(rig->Locators, [](const auto& l) { return l->GetObject()->IsActiveSelf(); });
        EXPECT_EQ(active, shown) << share;
        EXPECT_EQ(rig->Locators[0]->GetObject()->IsActiveSelf(), shown > 0) << "the first go last";
    }
}

TEST_F(FurnitureViewTest, ADisplayGraphicShownAgainHoldsOneUseOfItsLoaderAndTheResetLetsItGo)
{
    const auto rig = Rig(0);
    rig->Init();
    rig->DisplayGraphicsRenderer = rig->ArtModel->GetObject()->AddComponent<MeshRenderer>();
    rig->DisplayGraphicsBundleName = "NoSuchBundle";
    rig->DisplayGraphicsResourcePath = "NoSuchPicture";
    rig->ChangeDisplayGraphics();
    const auto loader = rig->DisplayGraphicsTextureLoader;
    ASSERT_TRUE(loader);
    rig->ChangeDisplayGraphics();
    EXPECT_EQ(rig->DisplayGraphicsTextureLoader, loader) << "the loader is shared";
    EXPECT_FALSE(loader->Unloaded());
    rig->ResetDisplayGraphics();
    EXPECT_TRUE(loader->Unloaded()) << "each showing let the one before go";
    EXPECT_FALSE(rig->DisplayGraphicsTextureLoader);
}

TEST_F(FurnitureViewTest, TheRigStartsTheFirstAnimationPastItsSpotsAndPlaysOneForASpotBothWays)
{
    for (const int spots : {2, 3}) {
        const auto rig = Rig(spots);
        const auto clips = rig->GetTransform()->Children().front()->GetObject()->AddComponent<Animation>();
        for (const char* name : {"Sit0", "Sit1", "Idle"})
            clips->AddClip(NewThing<AnimationClip>(ClipData{.Wrap = WrapMode::Loop}), name);
        rig->Init();
        ASSERT_EQ(rig->AnimationStateNames, (std::vector<std::string>{"Sit0", "Sit1", "Idle"}));
        EXPECT_EQ(clips->State("Idle")->Layer, 2);
        EXPECT_EQ(clips->IsPlaying("Idle"), spots == 2) << spots << " spots";
        if (spots == 3) {
            rig->AnimationIndex = 1;
            rig->PlayAnimationBackwards();
            EXPECT_TRUE(clips->IsPlaying("Sit1"));
            EXPECT_EQ(clips->State("Sit1")->Speed, -1);
            rig->AnimationIndex = 7;
            rig->PlayAnimation();
            EXPECT_FALSE(clips->IsPlaying("Sit0")) << "an index past the states plays nothing";
        }
    }
}

TEST_F(FurnitureViewTest, AStockedPieceShowsAllItsStockUntilItIsRestockedWhenItFillsAsItIsStocked)
{
    AddPiece(1, 1, 500, 3);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto model = view->ViewModel();
    Loaded(1)->OnSaleMaxQuantity = 8;
    EXPECT_EQ(model->DisplayMaxQuantity, 8) << "the display follows the piece's capacity";
    model->DisplayQuantity = 3;
    EXPECT_EQ(view->FurnitureController->DisplayStockPercentage, 1) << "what is left shows whole";
    Loaded(1)->IsStocking = true;
    EXPECT_FLOAT_EQ(view->FurnitureController->DisplayStockPercentage, 0.375f);
    model->DisplayQuantity = 0;
    EXPECT_EQ(view->FurnitureController->DisplayStockPercentage, 0);
    Loaded(1)->IsStocking = false;
    EXPECT_EQ(view->FurnitureController->DisplayStockPercentage, 0);
}

TEST_F(FurnitureViewTest, AStandsFigureGetsABodyAndAHeadThatHoldTheirOwnBones)
{
    // A stand's art as the art build writes it: the figure is a part of the model, with its skeleton under it.
    const auto art = [this](const std::string& headBone) {
        return Spawn(fmt::format(R"(<Object><VornRootComponent/><Object id="Stand">
            <Object id="Figure" position="0, 0.07, 0"><Object id="Bip01">
              <Object id="Bip01 Spine"><Object id="{}"><Object id="Bip01 HeadNub"/><Object id="Jaw"/></Object>
              </Object></Object></Object></Object></Object>)",
                                 headBone))
            ->GetTransform();
    };
    const auto bones = [](const Handle<VornRootComponent>& package) {
        std::vector<std::string> names;
        for (const auto& [name, bone] : package->Bones)
            names.push_back(name);
        std::ranges::sort(names);
        return names;
    };
    using Names = std::vector<std::string>;

    // "Bip01 Head" gets a "Head" of its own, which takes the face's bones; the nub stays on the skeleton.
    const auto split = art("Bip01 Head");
    const auto figure = FurnitureView::EnsureBoneStructure(split);
    ASSERT_TRUE(figure.Body && figure.Head);
    const auto headBone = split->FindDescendant("Bip01 Head");
    EXPECT_EQ(figure.Body->GetTransform(), split->FindDescendant("Figure"));
    EXPECT_EQ(figure.Head->GetTransform()->Name(), "Head");
    EXPECT_EQ(figure.Head->GetTransform()->Parent(), headBone);
    EXPECT_EQ(split->FindDescendant("Jaw")->Parent(), figure.Head->GetTransform());
    EXPECT_EQ(split->FindDescendant("Bip01 HeadNub")->Parent(), headBone);
    EXPECT_EQ(figure.Head->ParentNode, "Bip01 Head");
    EXPECT_FALSE(figure.Body->CleanUpOnDestroy || figure.Head->CleanUpOnDestroy) << "the art owns what they show";
    EXPECT_EQ(bones(figure.Head), (Names{"Head", "Jaw"}));
    EXPECT_EQ(bones(figure.Body), (Names{"Bip01", "Bip01 Head", "Bip01 HeadNub", "Bip01 Spine"}));
    // Asked again, it finds what it made.
    const auto again = FurnitureView::EnsureBoneStructure(split);
    EXPECT_EQ(again.Body, figure.Body);
    EXPECT_EQ(again.Head, figure.Head);
    EXPECT_EQ(split->FindDescendant("Head")->ChildCount(), 1) << "no second split";

    // A head bone of another name is the head as it stands.
    const auto whole = art("Head");
    const auto plain = FurnitureView::EnsureBoneStructure(whole);
    ASSERT_TRUE(plain.Head);
    EXPECT_EQ(plain.Head->GetTransform(), whole->FindDescendant("Head"));
    EXPECT_EQ(bones(plain.Head), (Names{"Bip01 HeadNub", "Head", "Jaw"}));
    EXPECT_EQ(bones(plain.Body), (Names{"Bip01", "Bip01 Spine"}));

    // Art without a skeleton is its own body, without a head.
    const auto bare = Spawn(R"(<Object><VornRootComponent/><Object id="Stand"/></Object>)")->GetTransform();
    const auto headless = FurnitureView::EnsureBoneStructure(bare);
    EXPECT_EQ(headless.Body, bare->GetObject()->GetComponent<VornRootComponent>());
    EXPECT_FALSE(headless.Head);
}

TEST_F(FurnitureViewTest, APieceOffersTheStylesOfWhatItShowsTheStrongestFirst)
{
    int id = 0;
    for (const auto& [product, name, score] : std::vector<std::tuple<int, std::string, int>>{
             {500, "casual", 3}, {500, "classy", 9}, {501, "cute", 20}, {500, "cute", 5}})
        Add<DB::StyleTag>([&](auto& tag) {
            tag.StyleTagId = ++id;
            tag.ObjectType = "product";
            tag.ObjectId = product;
            tag.TagName = name;
            tag.Score = score;
        });
    AddPiece(1, 1, 500, 3);
    AddPiece(2, 1);
    Start();
    Load();
    const auto shown = New<FurnitureViewModel>(nullptr, Loaded(1));
    ASSERT_EQ(shown->StyleTags().size(), 3u);
    EXPECT_EQ(shown->StyleTag1()->TagName, "classy");
    EXPECT_EQ(shown->StyleTag2()->TagName, "cute");
    EXPECT_EQ((std::tuple{shown->CasualStyleScore.Get(), shown->ClassyStyleScore.Get(), shown->CuteStyleScore.Get()}),
              std::tuple(0, 0, 0));

    int announced = 0;
    const auto watch = shown->Watch("StyleTag1", [&] { ++announced; });
    Loaded(1)->OnSaleProductId = 0;
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(shown->StyleTags().empty());
    EXPECT_FALSE(shown->StyleTag1());
    EXPECT_FALSE(New<FurnitureViewModel>(nullptr, Loaded(2))->StyleTag2()) << "a piece without a product has none";
}

}

TEST_F(FurnitureViewTest, TheDevelopersSellButtonSellsTheWholeStockIntoTheRegister)
{
    AddPiece(1, 1, 500, 12);
    AddPiece(2, 6);
    Start();
    Load();
    const auto model = New<FurnitureViewModel>(nullptr, Loaded(1));
    model->CheatOfflineSellCommand.Execute();
    EXPECT_EQ(Row(1)->Quantity, 0);
    EXPECT_EQ(Row(2)->OfflineCoinGain, 120);
}

// Art with a material component of its own has a variation put on the material that the component names.
TEST_F(FurnitureViewTest, AColourGoesToTheMaterialThatTheArtsMaterialComponentNames)
{
    const auto gold = Add<DB::FurnitureColor>(
        [](auto& c) { c.FurnitureId = 1, c.ColorName = "Gold", c.ColorMaterialName = "Yellow"; });
    const auto rose =
        Add<DB::FurnitureColor>([](auto& c) { c.FurnitureId = 1, c.ColorName = "Rose", c.ColorMaterialName = "Pink"; });
    AddPiece(1, 1);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto& changer = view->FurnitureController->MaterialChanger;
    ASSERT_TRUE(changer);
    const auto pink = NewThing<Texture2D>(2, 2);
    pink->SetName("Pink");
    changer->Textures = {pink};
    view->MaterialComponent = view->ArtModel()->GetObject()->AddComponent<MaterialComponent>();
    view->MaterialComponent->MaterialName = "Fabric";
    const auto model = view->ViewModel();
    model->SelectedFurnitureColor = gold;
    model->SelectedFurnitureColor = rose;
    EXPECT_EQ(changer->TargetMaterialName, "Fabric");
    EXPECT_EQ(changer->TextureToUse, pink.As<Texture>());
    changer->TargetMaterialName = "Rack16";
    model->SelectedFurnitureColor = gold;
    EXPECT_EQ(changer->TargetMaterialName, "Rack16") << "a variation that the art lacks changes nothing";
    EXPECT_EQ(changer->TextureToUse, pink.As<Texture>());

    // A sticker flipped in an edit stays flipped through a change of colour, until the edit saves or forgets it.
    changer->FlipTexture();
    model->SelectedFurnitureColor = rose;
    EXPECT_TRUE(changer->IsTextureFlipped());
    model->SelectedFurnitureColor = gold;
    EXPECT_TRUE(changer->IsTextureFlipped());
}

TEST_F(FurnitureViewTest, AColourWithoutAMaterialOfItsOwnIsNamedAfterThePiecesArt)
{
    const int gold =
        Add<DB::FurnitureColor>([](auto& c) { c.FurnitureId = 1, c.ColorName = "Gold"; })->FurnitureColorId;
    const int rose = Add<DB::FurnitureColor>([](auto& c) {
                         c.FurnitureId = 1, c.ColorName = "Rose", c.ColorMaterialName = "Pink";
                     })->FurnitureColorId;
    AddPiece(1, 1);
    AddPiece(2, 1);
    Start();
    Row(1)->FurnitureColorId = gold;
    Row(2)->FurnitureColorId = rose;
    Data->GetFurniture(1)->ResourcePath = "Furniture/Rack16";
    Load();
    EXPECT_EQ(New<FurnitureViewModel>(nullptr, Loaded(1))->SelectedFurnitureColorMaterialName(), "Rack16_Gold");
    EXPECT_EQ(New<FurnitureViewModel>(nullptr, Loaded(2))->SelectedFurnitureColorMaterialName(), "Pink");
}

// A grid controller without a grid takes the scene's when it is enabled; it follows a drag to the floor under the ray,
// snapped, or where it is put with free placement; registering counts its footprint in and unregistering takes it out.
TEST_F(FurnitureViewTest, AGridControllerFindsTheGridFollowsADragAndCountsItsFootprint)
{
    const auto camera = Spawn(R"(<Object tag="MainCamera" position="5, 10, -2" rotation="55, 0, 0"><Camera/></Object>)")
                            ->GetComponent<Camera>();
    Grid->GetObject()->SetLayer(Layers::Find("Grid"));
    SpawnFloor();
    const auto controller = SceneObject::Create("Piece")->AddComponent<BaseGridController>();
    EXPECT_EQ(controller->GridSystem, Grid);
    controller->Place({0.5f, 0, 0.5f}, {});
    RunFrames(1);

    const Vector3 screen = camera->WorldToScreenPoint({4.3f, 0, 6.8f});
    controller->OnFingerDragged(camera->ScreenPointToRay({screen.X, screen.Y}));
    EXPECT_NEAR(controller->Position().X, 4.5f, 1e-3f);
    EXPECT_NEAR(controller->Position().Z, 6.5f, 1e-3f);
    controller->FreePlacement = true;
    controller->OnFingerDragged(camera->ScreenPointToRay({screen.X, screen.Y}));
    EXPECT_NEAR(controller->Position().X, 4.3f, 1e-2f);
    EXPECT_NEAR(controller->Position().Z, 6.8f, 1e-2f);
    controller->FreePlacement = false;

    controller->OccupiedType = BaseGridSystem::Registered;
    controller->Register();
    EXPECT_EQ(Grid->GetCount(4, 6, 0), BaseGridSystem::Registered);
    controller->Unregister();
    EXPECT_EQ(Grid->GetCount(4, 6, 0), 0);
}

// While a piece is moved or built, what it could stand on or hang on stays as it is, and the rest turns see-through.
TEST_F(FurnitureViewTest, WhatTheHeldPieceCouldStandOrHangOnStaysOpaque)
{
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 20, f.FurnitureTypeId = 1, f.SizeX = f.SizeZ = 1, f.CanAttachToPodium = true; });
    Add<DB::Furniture>([](auto& f) {
        f.FurnitureId = 21, f.FurnitureTypeId = 1, f.SizeX = f.SizeZ = 1, f.CanAttachToPodium = true;
        f.OccupiedLayer = BaseGridSystem::ContainerLayer;
    });
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 22, f.FurnitureTypeId = 3, f.SizeX = f.SizeZ = 1, f.HasPodium = true; });
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 23, f.FurnitureTypeId = 3, f.SizeX = f.SizeZ = 1, f.HasWall = true; });
    Add<DB::Furniture>(
        [](auto& f) { f.FurnitureId = 24, f.FurnitureTypeId = 3, f.SizeX = f.SizeZ = 1, f.CanAttachToWall = true; });
    AddPiece(1, 20); // held, can stand on a podium
    AddPiece(2, 15); // an empty podium
    AddPiece(3, 15); // a podium with another piece on it
    AddPiece(4, 1, 0, 0, 3);
    AddPiece(5, 22); // an empty podium of another type
    AddPiece(6, 23); // a piece with a wall of its own
    AddPiece(7, 21); // held, in a container
    AddPiece(8, 24); // held, hangs
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8})
        Row(id)->PositionX = float(id) + 0.5f, Row(id)->PositionZ = 2.5f;
    Row(4)->PositionX = 3.5f;
    Start();
    Show();
    const auto transparent = [&] {
        std::vector<int> found;
        for (const int id : {1, 2, 3, 4, 5, 6, 7, 8})
            if (ViewOf(id)->IsTransparent())
                found.push_back(id);
        return found;
    };
    Service->SetOtherFurnituresTransparent(ViewOf(1), true);
    EXPECT_EQ(transparent(), (std::vector<int>{3, 4, 6, 7, 8}));
    Service->SetOtherFurnituresTransparent(ViewOf(1), false);
    EXPECT_EQ(transparent(), (std::vector<int>{}));
    Service->SetOtherFurnituresTransparent(ViewOf(7), true);
    EXPECT_EQ(transparent(), (std::vector<int>{1, 2, 3, 4, 6, 8}));
    Service->SetOtherFurnituresTransparent(ViewOf(7), false);
    Service->SetOtherFurnituresTransparent(ViewOf(8), true);
    EXPECT_EQ(transparent(), (std::vector<int>{1, 2, 3, 4, 5, 7}));
}

// Dirt comes only to an empty, clean piece that nothing stands on and that is no register, and no more pieces are
// dirty at once than the level allows.
TEST_F(FurnitureViewTest, DirtPassesOverWhatIsBusyAndStopsAtTheLevelsMost)
{
    AddPiece(1, 1, 500, 5); // stocked
    AddPiece(2, 1); // being stocked
    AddPiece(3, 15); // a podium with something on it
    AddPiece(4, 1, 0, 0, 3);
    AddPiece(5, 6); // a register
    AddPiece(6, 1);
    for (const int id : {1, 2, 3, 4, 5, 6})
        Row(id)->PositionX = float(id) + 0.5f, Row(id)->PositionZ = 2.5f;
    Row(4)->PositionX = 3.5f;
    Start();
    Show();
    Player()->UserLevel = 3;
    Loaded(2)->IsStocking = true;
    float now = 100;
    Data->SetGameTime(now);
    Service->UpdateFurnitureViewModelState();
    const auto dirty = [&] {
        std::vector<int> found;
        for (const int id : {1, 2, 3, 4, 5, 6})
            if (ViewOf(id)->ViewModel()->State == FurniturePopoverState::CleanUp)
                found.push_back(id);
        return found;
    };
    for (int minute = 0; minute < 60; ++minute) {
        Data->SetGameTime(now += 61);
        Service->UpdateFurnitureViewModelState();
    }
    // Below level 4 one dirty piece is the most.
    const auto first = dirty();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first == std::vector<int>{4} || first == std::vector<int>{6});
    Player()->UserLevel = 10;
    for (int minute = 0; minute < 60; ++minute) {
        Data->SetGameTime(now += 61);
        Service->UpdateFurnitureViewModelState();
    }
    EXPECT_EQ(dirty(), (std::vector<int>{4, 6}));
}

// A piece takes touches only while it is neither hidden by its wall nor see-through, and shows its art while not
// hidden; setting either to what it is already changes nothing.
TEST_F(FurnitureViewTest, APieceTakesTouchesOnlyWhileNeitherHiddenNorSeeThrough)
{
    AddPiece(1, 1);
    Start();
    Show();
    const auto view = ViewOf(1);
    const auto touch = view->ContentView->FindDescendant("Touch");
    ASSERT_TRUE(touch);
    const auto collider = touch->GetObject()->GetComponent<Collider>();
    const auto& renderers = view->FurnitureController->Renderers;
    ASSERT_TRUE(collider && !renderers.empty());
    const auto state = [&] { return std::pair(collider->IsEnabled(), renderers.front()->IsEnabled()); };
    EXPECT_EQ(state(), std::pair(true, true));
    view->SetTransparent(true);
    EXPECT_EQ(state(), std::pair(false, true));
    EXPECT_EQ(view->ArtModel()->GetObject()->Layer(), Layers::Find("RenderTransparent"));
    view->SetHiddenFromCamera(true);
    EXPECT_EQ(state(), std::pair(false, false));
    view->SetHiddenFromCamera(false);
    EXPECT_EQ(state(), std::pair(false, true)) << "still see-through";
    view->SetTransparent(false);
    EXPECT_EQ(state(), std::pair(true, true));
    EXPECT_EQ(view->ArtModel()->GetObject()->Layer(), Layers::Default);
    // Unchanged values leave what was set by hand as it is.
    collider->SetEnabled(false);
    view->SetTransparent(false);
    view->SetHiddenFromCamera(false);
    EXPECT_FALSE(collider->IsEnabled());
}
