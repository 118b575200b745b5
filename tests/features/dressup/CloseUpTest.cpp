#include "assets/vorn/VornRootComponent.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "devtools/gui/DebugTevraBlocker.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/dressup/cameras/CloseUpCameraController.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "net/NetworkManager.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/WidgetHolders.h"

namespace {

class FrameViewModel final : public BaseViewModel {};

/// A well to show a product in, as the order screen has one.
class TestFrameView final : public BaseViewController<FrameViewModel> {};

class CoverViewModel final : public BaseViewModel {};

/// A popup that opens over the frame's screen, as the store's confirm opens over the order screen.
class TestCoverView final : public BaseViewController<CoverViewModel>, public IBnxModalVantorView {};

}

DESCRIBE(TestFrameView)
{
    Base<BaseViewController<FrameViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/Frame"));
}

DESCRIBE(TestCoverView)
{
    Base<BaseViewController<CoverViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/Cover"));
}

class CloseUpTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        Packages = SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        AddResource("views/Test/Frame.xml", R"(<View class="TestFrameView"><Box anchor="fill" style="backdrop"/>
            <Box tag="CloseUpFrame" style="well" size="320x400"/>
            <Label text="Qty 10" anchor="top-left" margin="40"/></View>)");
        Show<FrameViewModel>();
    }

    /// The starter catalogue's product of that name; none if it has none.
    Ptr<DB::Product> Named(std::string_view name) const
    {
        return FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) { return p->Name == name; });
    }

    Handle<Korrin::Services::AssetVornService> Packages;
};

TEST_F(CloseUpTest, AGarmentTurnsInTheFrameAndIsGivenBack)
{
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);

    service.ShowAsset(dress);
    Play("run 1");
    EXPECT_EQ(controller->ShownCount(), 1);
    EXPECT_TRUE(controller->Enabled());
    ASSERT_EQ(controller->Stage->ChildCount(), 1);
    const auto shown = controller->Stage->Children().front()->GetObject()->GetComponent<VornRootComponent>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->TextureMipLevel, 5);
    EXPECT_EQ(shown->MinTextureRes, Korrin::Services::AssetVornService::BoutiqueBakedAssetCloseup);
    // The camera draws over the frame, and only there.
    EXPECT_NEAR(controller->Camera->Viewport.Width * 1280, 320, 2);
    EXPECT_NEAR(controller->Camera->Viewport.Height * 720, 400, 2);
    Shot("close-up");

    // An alert switches the view off; it comes back after.
    service.SetEnabled(false);
    EXPECT_FALSE(controller->Enabled());
    service.SetEnabled(true);
    EXPECT_TRUE(controller->Enabled());

    service.HideAsset(dress->ProductId);
    Play("run 0.2");
    EXPECT_EQ(controller->ShownCount(), 0);
    // Only an alert switches the camera off.
    EXPECT_TRUE(controller->Enabled());
    EXPECT_EQ(controller->Stage->ChildCount(), 0);

    // Products that are no garment show nothing here.
    auto prop = New<DB::Product>();
    prop->ProductId = 99999;
    service.ShowAsset(prop);
    EXPECT_EQ(controller->ShownCount(), 0);
}

TEST_F(CloseUpTest, TheWidgetsAroundTheFrameStayAsSharpAsWithoutAGarment)
{
    // The camera draws after every widget; drawn smooth, it took the whole screen's widgets into the softening of
    // its edges, and every text around the well came out smudged.
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);
    Play("run 0.2");
    const Image bare = Graphics::CaptureScreen();
    service.ShowAsset(dress);
    Play("run 1");
    const Image shown = Graphics::CaptureScreen();
    const Rect view = controller->Camera->PixelRect();
    ASSERT_GT(view.Width, 0);
    ASSERT_EQ(bare.Width, shown.Width);
    ASSERT_EQ(bare.Height, shown.Height);
    int differing = 0;
    int inside = 0;
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < shown.Width; ++x) {
            const auto at = std::size_t(y) * shown.Width + x;
            const bool same = bare.Pixels[at] == shown.Pixels[at];
            if (view.Contains(Vector2{x + 0.5f, y + 0.5f}))
                inside += !same;
            else
                differing += !same;
        }
    EXPECT_EQ(differing, 0);
    // The garment itself is there.
    EXPECT_GT(inside, 1000);
}

namespace {

Vector3 MiddleOfMeshes(const Handle<Transform>& root)
{
    std::optional<Bounds> bounds;
    for (const auto& renderer : root->GetComponentsInChildren<MeshRenderer>()) {
        if (bounds)
            bounds->Encapsulate(renderer->WorldBounds());
        else
            bounds = renderer->WorldBounds();
    }
    return bounds ? bounds->Center : Vector3::Zero;
}

}

TEST_F(CloseUpTest, AGarmentTurnsAboutItsMiddleAndPlacedAnewTurnsFromThere)
{
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);
    service.ShowAsset(dress);
    ASSERT_EQ(controller->Stage->ChildCount(), 1);
    const auto garment = controller->Stage->Child(0);
    ASSERT_FALSE(garment->GetComponentsInChildren<MeshRenderer>().empty());
    // Its meshes stand off its pivot, as a package's may, so that a turn about the pivot would carry them round.
    ASSERT_GT(garment->ChildCount(), 0);
    for (int child = 0; child < garment->ChildCount(); ++child)
        garment->Child(child)->SetLocalPosition(garment->Child(child)->LocalPosition() + Vector3{0.25f, 0, 0});

    Play("run 0.5");
    const Quaternion turned = garment->Rotation();
    const Vector3 middle = MiddleOfMeshes(garment);
    ASSERT_GT(Vector3::Distance(garment->Position().WithY(0), middle.WithY(0)), 0.05f);
    Play("run 0.5");
    EXPECT_GT(Quaternion::Angle(turned, garment->Rotation()), 1) << "it turns";
    EXPECT_NEAR(Vector3::Distance(MiddleOfMeshes(garment), middle), 0, 0.01f) << "about its own middle";
    // Shown again, it keeps its one turn.
    service.ShowAsset(dress);
    EXPECT_EQ(controller->Stage->ChildCount(), 1);

    // Moved by the developers' setting, it turns about its middle at the new place.
    service.ApplyProductNewZoomSetting(dress, dress->CloseUpOffset() + Vector3{0.3f, 0, 0});
    EXPECT_NEAR(garment->LocalPosition().X, dress->CloseUpOffset().X + 0.3f, 1e-4f);
    Play("run 0.5");
    const Vector3 moved = MiddleOfMeshes(garment);
    EXPECT_GT(Vector3::Distance(moved, middle), 0.1f);
    Play("run 0.5");
    EXPECT_NEAR(Vector3::Distance(MiddleOfMeshes(garment), moved), 0, 0.01f);

    // Asked to hide what it does not hold, the controller leaves everything as it is.
    controller->HideProduct(controller->Stage);
    EXPECT_EQ(controller->ShownCount(), 1);
    service.HideAll();
    EXPECT_EQ(controller->ShownCount(), 0);
}

// The order screen's closing puts back everything in the close-up view, not only the product that it displays.
TEST_F(CloseUpTest, LeavingTheOrderScreenPutsBackWhateverTheCloseUpShows)
{
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    const auto gameObject = SceneObject::Create("Game");
    gameObject->AddComponent<newframework::NetworkManager>();
    const auto game = gameObject->AddComponent<GameController>();
    game->UserDataService = Data;
    game->AssetVornService = Packages;
    game->CurrentBoutiqueId = 1;
    game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
    game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    const auto order = New<OrderViewModel>();
    order->Init();
    order->SlotPanel = New<SlotPanelViewModel>();
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);
    // As the developer's tools show a product, past the screen's own list.
    game->CloseUpCameraService->ShowAsset(dress);
    Play("run 0.5");
    ASSERT_EQ(controller->ShownCount(), 1);
    order->OnLeave();
    EXPECT_EQ(controller->ShownCount(), 0);
    order->Dispose();
}

TEST_F(CloseUpTest, APopupOverTheFrameHidesTheGarment)
{
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);
    service.ShowAsset(dress);
    Play("run 1");
    ASSERT_GT(controller->Camera->Viewport.Width, 0);

    // The frame's screen stays open below, but the camera draws after every widget: it must draw nothing while the
    // popup covers the frame, or the garment lies over the popup's title.
    AddResource("views/Test/Cover.xml", R"(<View class="TestCoverView">
        <Popup title="Confirm Purchase"><Label text="A test purchase: nothing is charged."/></Popup></View>)");
    const auto cover = Show<CoverViewModel>();
    ASSERT_TRUE(cover);
    Play("run 0.5");
    EXPECT_EQ(controller->Camera->Viewport.Width, 0);
    EXPECT_EQ(controller->Camera->Viewport.Height, 0);
    Shot("close-up-covered");

    // Closed again, the garment shows in its frame as before.
    cover->CloseCommand.Execute();
    Play("run 0.5");
    EXPECT_NEAR(controller->Camera->Viewport.Width * 1280, 320, 2);
}

TEST_F(CloseUpTest, TheDeveloperWindowsTouchCatcherLeavesTheGarmentInSight)
{
    const auto dress = Named("Tea Dress");
    ASSERT_TRUE(dress);
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);
    service.ShowAsset(dress);
    Play("run 1");
    ASSERT_GT(controller->Camera->Viewport.Width, 0);

    // The developer windows lay a panel over every screen that only catches touches; the close-up they are there to
    // adjust stays in sight under it.
    const Handle<SceneObject> host = Spawn(R"(<Object><DebugTevraBlocker
        tevraBlockerPrefab="Views/UI/ScreenBlockerView" targetCameraTag="PopupRoot"/></Object>)");
    host->GetComponent<DebugTevraBlocker>()->OnVisible();
    Play("run 0.5");
    ASSERT_TRUE(Scene::FindFirst<ScreenBlocker>()) << "the touch catcher lies over the screens";
    EXPECT_NEAR(controller->Camera->Viewport.Width * 1280, 320, 2);
}

TEST_F(CloseUpTest, AProductWithoutAnItemShowsItsPropsInTheirColour)
{
    const auto lipstick = Named("First Kiss Lipstick");
    ASSERT_TRUE(lipstick);
    ASSERT_EQ(lipstick->ItemId, 0);
    // The game makes a props model.
    const auto game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
    game->SetEnabled(false);
    game->UserDataService = Data;
    Korrin::Services::CloseUpCameraService service;
    const auto controller = Scene::FindFirst<CloseUpCameraController>();
    ASSERT_TRUE(controller);

    // Shown twice, it is one object turning on the stage.
    service.ShowAsset(lipstick);
    service.ShowAsset(lipstick);
    Play("run 1");
    EXPECT_EQ(controller->ShownCount(), 1);
    ASSERT_EQ(controller->Stage->ChildCount(), 1);
    EXPECT_TRUE(controller->Enabled());
    Shot("close-up-props");

    // The parts named for it wear the props' first colour, #E5517F; the others keep their own.
    int tinted = 0;
    for (const auto& renderer : controller->Stage->GetComponentsInChildren<Renderer>()) {
        const Vector4* color = renderer->GetPropertyBlock().FindVector("_Color");
        const bool isNamed =
            renderer->Name().find("Colour") != std::string::npos || renderer->Name().find("Color") != std::string::npos;
        EXPECT_EQ(color != nullptr, isNamed) << renderer->Name();
        if (color) {
            EXPECT_NEAR(color->X, 0xE5 / 255.0f, 1e-4f);
            EXPECT_NEAR(color->Y, 0x51 / 255.0f, 1e-4f);
            EXPECT_NEAR(color->Z, 0x7F / 255.0f, 1e-4f);
            ++tinted;
        }
    }
    EXPECT_GT(tinted, 0);

    service.HideAll();
    Play("run 0.2");
    EXPECT_EQ(controller->ShownCount(), 0);
    EXPECT_EQ(controller->Stage->ChildCount(), 0);
    // Hiding what is not shown does nothing.
    service.HideAsset(lipstick->ProductId);
    service.HideAll();
}
