#include "app/GameController.State.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserBoutique.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkManager.h"
#include "support/game/PlayerDataTest.h"
#include "world/camera/CameraController.h"

#include <gtest/gtest.h>

namespace {

using Vessa::Simulation::CameraController;

/// The orbit camera of a boutique, over a player who owns boutiques 1 to 16, each at level 1 until a test says
/// otherwise, and a move area of 20 by 4 by 30.
class BoutiqueFramingTest : public PlayerDataTest {
protected:
    static constexpr int Boutiques = 16;
    static constexpr Vector3 Area{20, 4, 30};

    void SetUp() override
    {
        PlayerDataTest::SetUp();
        for (int id = 2; id <= Boutiques; ++id)
            Add<DB::Boutique>([id](DB::Boutique& row) { row.BoutiqueId = id; });
        StartPlayer();
        for (int id = 2; id <= Boutiques; ++id)
            Data->CreateUserBoutique(id);

        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Camera = SceneObject::Create("Boutique camera")->AddComponent<CameraController>();
        Camera->TargetOffset = {0, 1.5f, 0};
        MoveArea = SceneObject::Create("CameraMoveArea")->AddComponent<BoxCollider>();
        MoveArea->Size = Area;
    }

    void SetLevel(int boutiqueId, int level) { Data->GetUserBoutiqueByBoutiqueId(boutiqueId)->BoutiqueLevel = level; }

    /// As the shop's set-up does, once the boutique is current.
    void StartCamera(int boutiqueId)
    {
        Game->SetCurrentBoutiqueId(boutiqueId);
        GameController::State::StartCamera(*Game, MoveArea->GetTransform());
    }

    Handle<GameController> Game;
    Handle<CameraController> Camera;
    Handle<BoxCollider> MoveArea;
};

// How far out the camera may go depends on the boutique and, for most, on its level; only boutique 5 lets a snapshot
// go further.
TEST_F(BoutiqueFramingTest, TheFarthestDistanceFollowsTheBoutiqueAndItsLevel)
{
    struct Case {
        int Boutique, Level;
        bool IsSnapshot;
        float MaxDistance;
    };
    const Case cases[] = {
        {1, 2, false, 20}, {1, 7, false, 23}, {2, 1, false, 17},  {2, 3, true, 19},   {3, 4, false, 22},
        {4, 2, false, 22}, {5, 3, false, 21}, {5, 3, true, 28},   {6, 1, false, 19},  {7, 5, false, 17},
        {8, 4, false, 17}, {9, 5, false, 17}, {14, 5, false, 17}, {15, 5, false, 25}, {16, 4, false, 17},
    };
    for (const Case& c : cases) {
        SetLevel(c.Boutique, c.Level);
        Game->SetBoutiqueCameraMax(c.Boutique, c.IsSnapshot);
        EXPECT_EQ(Camera->MaxDistance, c.MaxDistance) << "boutique " << c.Boutique << " at level " << c.Level;
    }
}

// A snapshot frames half the room from no nearer than 9; a camera that was nearer is sent back, and leaving the
// snapshot gives the room back whole.
TEST_F(BoutiqueFramingTest, ASnapshotHalvesTheRoomAndKeepsTheCameraFurtherOut)
{
    StartCamera(2);
    EXPECT_EQ(Camera->IdealDistance(), 14) << "boutique 2 starts there";
    EXPECT_EQ(MoveArea->Size, Area * (1 - 0.75f + 0.4f)) << "narrowed for the start, three quarters out";

    Camera->SetDistance(6);
    Game->SetSnapCamera(true);
    EXPECT_EQ(MoveArea->Size, Area * 0.5f);
    EXPECT_EQ(Camera->MinDistance, 9);
    EXPECT_EQ(Camera->MaxDistance, 17);
    EXPECT_EQ(Camera->IdealDistance(), 9);

    Game->SetSnapCamera(false);
    EXPECT_EQ(MoveArea->Size, Area);
    EXPECT_EQ(Camera->MinDistance, 5);
}

// In the first three boutiques the view follows the zoom: further out the target sinks, the room to pan narrows and,
// past the boutique's tilt distance, the camera looks down more steeply. Any other boutique's view stays as it is.
TEST_F(BoutiqueFramingTest, OnlyTheFirstThreeBoutiquesFollowTheZoom)
{
    Spawn(R"(<Object tag="MainCamera"><Camera/></Object>)");
    Spawn(R"(<UiRoot><UiCamera tag="UICamera"/></UiRoot>)");
    Spawn(
        R"(<Object class="OrthographicCameraSetup"><Object id="Camera"><Camera/><ScreenCapturer/></Object><Object id="CharacterRoot"/></Object>)");
    GameController::State::FindCameras(*Game);
    SetLevel(1, 7);
    StartCamera(1);
    ASSERT_EQ(Camera->MaxDistance, 23);
    EXPECT_EQ(Camera->IdealDistance(), 10) << "boutique 1 starts there";

    Camera->Zooming.Raise(15);
    const float out = (15.0f - 5) / (23 - 5);
    EXPECT_FLOAT_EQ(Camera->TargetOffset.Y, 1.5f * (1 - out));
    EXPECT_EQ(MoveArea->Size, Area * (1 - out + 0.4f));
    EXPECT_FLOAT_EQ(Camera->IdealPitch(), Camera->InitialPitch) << "not yet past the tilt distance of 20";

    Camera->Zooming.Raise(23);
    EXPECT_FLOAT_EQ(Camera->TargetOffset.Y, 0);
    EXPECT_EQ(MoveArea->Size, Area * 0.4f);
    EXPECT_FLOAT_EQ(Camera->IdealPitch(), Camera->InitialPitch * 1.2f);

    // The next boutique brings its own move area.
    Camera->TargetOffset = {0, 1.5f, 0};
    MoveArea->Size = Area;
    StartCamera(4);
    Camera->Zooming.Raise(Camera->MaxDistance);
    EXPECT_EQ(Camera->TargetOffset, Vector3(0, 1.5f, 0));
    EXPECT_EQ(MoveArea->Size, Area);
    EXPECT_FLOAT_EQ(Camera->IdealPitch(), Camera->InitialPitch);
}

}
