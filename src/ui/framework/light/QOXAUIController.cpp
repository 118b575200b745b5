#include "ui/framework/light/QOXAUIController.h"

#include "runtime/Log.h"

QOXAUIController& QOXAUIController::Instance()
{
    static QOXAUIController instance;
    return instance;
}

void QOXAUIController::ShowViewModel(const Ptr<IUIControllerViewModel>& viewModel)
{
    if (!viewModel) {
        Log::Error("view model has to be added IUIControllerViewModel");
        return;
    }
    if (viewModel.Is<IPopupViewModel>()) {
        if (_popup) {
            _popup->OnCloseAction.Add([viewModel] { Instance().ShowViewModel(viewModel); });
            return;
        }
        _popup = viewModel;
    }
    viewModel->Enabled = true;
}

void QOXAUIController::CloseViewModel(const Ptr<IUIControllerViewModel>& viewModel)
{
    if (_popup == viewModel)
        _popup = nullptr;
    viewModel->Enabled = false;
    viewModel->OnCloseAction.Raise();
    viewModel->OnCloseAction.Clear();
    viewModel->OnUIClosed();
}
