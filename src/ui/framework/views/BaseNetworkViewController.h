#pragma once

#include "ui/framework/viewmodels/BaseNetworkViewModel.h"
#include "ui/framework/views/BaseViewController.h"

class LoadingContainer;

/// A screen whose view model is a `BaseNetworkViewModel`: it shows a loading panel in place of its content while that
/// loads and, as a club panel, closes when the chat connection drops.
class NetworkViewController : public Corvane::Bindwell::Vantor::Views::BnxViewController {
public:
    /// Optional: the content that is hidden while loading, and the area that the loading panel covers.
    Handle<SceneObject> ViewPanel;
    Handle<SceneObject> BlockArea;
    /// Made when the view loads.
    Handle<LoadingContainer> LoadingPanel;

    /// The offsets last until the screen next appears.
    void SetBlockArea(const Handle<SceneObject>& go, float left, float bottom, float right, float top);

    void ViewWillAppear(bool animated) override;
    void ViewDidDisappear(bool animated) override;

protected:
    void ViewDidLoad() override;

    virtual bool CanRegisterClubPanel() const { return true; }
    /// After every change of the status, and whenever the screen is about to appear.
    virtual void OnLoadStatusChanged(LoadingStatus) {}

private:
    Ptr<BaseNetworkViewModel> NetworkViewModel() const { return DataContext().Cast<BaseNetworkViewModel>(); }
    void OnLoadingStatusChanged();
    void OnConnectionChanged();

    Ptr<ChatService> _chatService;
};

template <class T = BaseNetworkViewModel> using BaseNetworkViewController = TypedView<NetworkViewController, T>;
