/*
 * Shows view models by enabling them and lets one popup through at a time. A popup that comes too
 * early is chained onto the close action of the open one, so CloseViewModel is what brings up the
 * next.
 */
#include "ui/framework/light/QOXAUIController.h"

#include "runtime/Log.h"

#include <algorithm>

QOXAUIController& QOXAUIController::Instance()
{
    static QOXAUIController instance;
    return instance;
}

void QOXAUIController::ShowViewModel(const Ptr<IUIControllerViewModel>& viewModel)
{
    if (!viewModel) {
        Faults::Report(LogKind::Error, "view model has to be added IUIControllerViewModel");
        return;
    }
    if (auto popup = viewModel.As<IPopupViewModel>()) {
        if (!PopupViewList.empty()) {
            // It waits for the first one to close; then it is shown as if asked anew.
            auto& waiting = PopupViewList.front()->OnCloseAction;
            // With A open and B and C waiting, closing A shows B first; C then finds B open and
            // chains itself onto B.
            waiting = [before = std::move(waiting), viewModel] {
                if (before)
                    before();
                Instance().ShowViewModel(viewModel);
            };
            return;
        }
        PopupViewList.emplace_back(std::move(popup));
    }
    viewModel->LastViewModel = CurrentViewModel;
    viewModel->Enabled = true;
}

void QOXAUIController::CloseViewModel(const Ptr<IUIControllerViewModel>& viewModel)
{
    if (!viewModel)
        return;
    if (CurrentViewModel == viewModel)
        CurrentViewModel = nullptr;
    // Must come before the close action, which may show a waiting popup: that one would otherwise
    // still find this one open.
    std::erase_if(PopupViewList, [&](const Ptr<IPopupViewModel>& popup) { return popup.get() == viewModel.get(); });
    viewModel->Enabled = false;
    if (const auto action = std::exchange(viewModel->OnCloseAction, nullptr))
        action();
    viewModel->OnUIClosed();
}
