#include "app/boot/LaunchCurtainView.h"

#include "controller/GameController.h"
#include "engine/render/Texture2D.h"
#include "kits/widgets/Picture.h"
#include "menu/MainMenuViewModel.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"

void LaunchCurtainView::Show(Handle<Texture2D> splash)
{
    const auto controller = newframework::UIViewController::Instance();
    controller->RegisterUILayer<LaunchCurtainView>(newframework::UILayer::Top);
    const auto view = controller->SpawnView<LaunchCurtainView>();
    view->_splash = std::move(splash);
    view->_frames = 0;
    view->_gone = false;
}

void LaunchCurtainView::FinishInit()
{
    UIView::FinishInit();
    SplashImage->SetMainTexture(_splash);
}

void LaunchCurtainView::OnLateFrame()
{
    if (_gone)
        return;
    // Late in the frame, after the dispatcher's turn: the main menu marks itself initialised at the end of its first
    // frame, and the game is inited again once the floor's tiles are laid, which this frame then draws.
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenuViewModel : nullptr;
    const bool whole = menu && menu->IsInitialized && game->Inited();
    if (!whole && ++_frames < MostFrames)
        return;
    _gone = true;
    SplashImage->SetMainTexture({});
    Destroy(std::exchange(_splash, {}));
    GetObject()->SetActive(false);
    if (const auto viewModel = ViewModel())
        viewModel->Close();
}

DESCRIBE(LaunchCurtainView)
{
    Base<newframework::BaseView>();
    FIELDS(SplashImage);
}
