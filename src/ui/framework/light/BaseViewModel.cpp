/*
 * Ties a view model's life to its view and times the loading icon. Closing releases the bindings
 * first, then asks the view to close; OnClosed is raised from the view's callback, so without a
 * view it is not raised. Ticks count only while the icon is shown.
 */
#include "ui/framework/light/BaseViewModel.h"

#include "kits/binding/ServiceContainer.h"
#include "ui/framework/light/LoadingView.h"
#include "ui/framework/light/UIViewController.h"

namespace newframework {

Ptr<::UserDataService> BaseViewModel::UserDataService()
{
    return ServiceContainer::Resolve<::UserDataService>();
}

void BaseViewModel::OnViewUpdate()
{
    if (!_isLoading)
        return;
    ++_loadingTimeTick;
    // With a limit of 3 the action first runs at the fourth tick. It runs from a copy, so it may
    // itself call SetLoadingTimeOut without destroying the function being run.
    if (const auto action = _loadingTimeOutAction; action && _loadingTimeOut >= 1 && _loadingTimeTick > _loadingTimeOut)
        action();
}

void BaseViewModel::Close()
{
    // Keeps the view model alive until the view's callback has raised OnClosed.
    const auto self = Self(this);
    NotifyPropertyBase::Close();
    if (View)
        View->Close([self] { self->OnClosed.Raise(); }, false);
}

void BaseViewModel::ShowLoadingIcon(const Handle<BaseView>& parent)
{
    _isLoading = true;
    _loadingTimeTick = 0;
    UIViewController::Instance()->LoadView<LoadingView, LoadingViewModel>({}, parent,
                                                                          parent ? parent->GetTransform() : nullptr);
}

void BaseViewModel::CloseLoadingIcon()
{
    UIViewController::Instance()->CloseAllView<LoadingView>();
    _isLoading = false;
}

void BaseViewModel::SetLoadingTimeOut(int timeoutSecond, std::function<void()> timeOutAction)
{
    _loadingTimeOut = timeoutSecond;
    _loadingTimeOutAction = std::move(timeOutAction);
}

}
