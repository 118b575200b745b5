#include "ui/framework/viewmodels/BaseViewModel.h"

#include "controller/GameController.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/settings/AlertView.h"
#include "features/settings/AlertViewModel.h"
#include "runtime/Log.h"
#include "ui/framework/light/UIViewController.h"

namespace {

/// The close-up camera draws over alerts, and the back key and queued popups wait for them.
void MakeWayForAlert()
{
    if (const auto game = GameController::Instance(); game && game->CloseUpCameraService) {
        game->CloseUpCameraService->SetEnabled(false);
        game->IsAlertViewShowing = true;
    }
}

}

void BaseViewModel::ShowAlert(Ptr<Alert> alert, std::function<void()> confirmed, std::function<void()> cancelled)
{
    const auto onClose = [confirmed = std::move(confirmed),
                          cancelled = std::move(cancelled)](const Ptr<Alert>& answered) {
        OnAlertClose(*answered, answered->Confirmed ? confirmed : cancelled);
    };
    newframework::UIViewController::Instance()->LoadView<AlertView, AlertViewModel>(
        [alert, onClose](const Handle<AlertView>&, const Ptr<AlertViewModel>& viewModel) {
            viewModel->Init(alert, onClose);
            // Again, for an alert that had to wait: the one before it has undone this on closing.
            MakeWayForAlert();
        });
    MakeWayForAlert();
}

void BaseViewModel::OnAlertClose(const Alert& alert, const std::function<void()>& callback)
{
    if (const auto game = GameController::Instance(); game && game->CloseUpCameraService)
        game->CloseUpCameraService->SetEnabled(true);
    if (callback && !Boundary("alert callback", callback))
        Log::Error("OnAlertClose->{} Expection", alert.Confirmed ? "_alertConfirmed" : "_alertCancelled");
}
