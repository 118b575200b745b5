#include "app/boot/LaunchCurtainView.h"
#include "app/boot/LoadingPicture.h"
#include "app/boot/StartViewModel.h"
#include "controller/GameController.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "services/platform/SystemInfo.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/framework/views/BaseViewController.h"

/// Shows the boot's progress over the splash picture, and hands over when every start-up load has ended.
class StartView : public BaseViewController<StartViewModel> {
public:
    Handle<Ui::Picture> SplashImage;
    Handle<SceneObject> Loading;
    Handle<SceneObject> LoadingBar;
    Handle<Ui::ProgressBar> ImageLoadingBar;
    Handle<Ui::Label> LabelLoadingMessage;
    Handle<Ui::Label> SettingMessage;
    Handle<Ui::Label> UpdateMessage;

private:
    static constexpr int MostDots = 9;

    void ViewDidLoad() override
    {
        BaseViewController<StartViewModel>::ViewDidLoad();
        if (!ViewModel())
            return;
        UpdateMessage->GetObject()->SetActive(false);
        Loading->SetActive(false);
        LoadingBar->SetActive(false);
        ImageLoadingBar->SetValue(0);
        LabelLoadingMessage->SetText("");
        SettingMessage->SetText("");
        _downloadedSplash = LoadingPicture::Downloaded();
        // A device short of memory gets the compressed picture.
        _splash = _downloadedSplash
                      ? _downloadedSplash
                      : Resources::Load<Texture2D>(Vessa::SystemInfo::SystemMemorySize() < 2048 ? "qoxa_splash_comp"
                                                                                                : "qoxa_splash");
        SplashImage->SetMainTexture(_splash);
        if (Vessa::Net::HttpRequest::CurrentLoadLocation != Vessa::Net::LoadLocation::Vessa)
            SettingMessage->SetText("ACP/NonLive Server build\n");
        StartRoutine(FollowBoot(ViewModel()));
    }

    /// Until the main screen reads the back key, a dialog of the start takes it: one that lists its close button
    /// among its back buttons closes as that button would.
    void OnFrame() override
    {
        const auto game = GameController::Instance();
        if (!Input::WasPressed(Key::Back) || (game && game->MainMenuViewModel))
            return;
        if (const auto top = newframework::UIViewController::Instance()->TopView())
            top->Back();
    }

    void OnDestroy() override
    {
        // Nothing shows the picture after the start; loading it again would cost less than keeping it.
        Destroy(_splash);
        BaseViewController<StartViewModel>::OnDestroy();
    }

    Routine FollowBoot(Ptr<StartViewModel> boot)
    {
        // The splash was set before this routine started.
        LoadingBar->SetActive(true);
        while (!boot->FinishBundleUpdate) {
            ShowProgress(*boot);
            co_yield Nothing{};
        }
        boot->LogState("Show Loading");
        LoadingBar->SetActive(false);
        Loading->SetActive(true);
        while (!GameController::Instance()->Inited())
            co_yield Nothing{};
        co_yield Nothing{};

        boot->LogState("StartButton Click");
        boot->LogState("Start Coroutine ExecutePostInit");
        // The hand-over destroys this view, so it does not run inside the view's own routine. Its look stays up until
        // the boutique under the main screen stands whole.
        LaunchCurtainView::Show(std::exchange(_splash, {}));
        Vessa::Net::HandToMainThread([boot] {
            boot->LogState("Calling PostInit");
            boot->PostInit();
            boot->LogState("PostInit Executed");
        });
    }

    void ShowProgress(StartViewModel& boot)
    {
        if (Time::SinceStart() - _lastUpdate > 1) {
            _lastUpdate = Time::SinceStart();
            _dotCount = (_dotCount + 1) % (MostDots + 1);
            boot.LogState(fmt::format("Update:{}", _lastUpdate));
        }
        const std::string files = boot.DownloadFilesStats.empty() ? "" : "(" + boot.DownloadFilesStats + ")";
        LabelLoadingMessage->SetText(
            fmt::format("{} {}%{}{}", boot.BundleState(), boot.LoadingProcess, files, std::string(_dotCount, '.')));
        ImageLoadingBar->SetValue(static_cast<float>(boot.LoadingProcess) / 100);
        UpdateMessage->SetText(boot.UpdateMessage);
        UpdateMessage->GetObject()->SetActive(GameController::Instance()->ShowUpdateMessage &&
                                              !boot.UpdateMessage.empty());
    }

    Handle<Texture2D> _downloadedSplash;
    Handle<Texture2D> _splash;
    float _lastUpdate = 0;
    int _dotCount = 0;
};

DESCRIBE(StartView)
{
    Base<BaseViewController<StartViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/StartView"));
    FIELDS(SplashImage, Loading, LoadingBar, ImageLoadingBar, LabelLoadingMessage, SettingMessage, UpdateMessage);
}
