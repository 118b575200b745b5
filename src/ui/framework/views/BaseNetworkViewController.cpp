/*
 * Ties a screen to the load status and chat connection of its view model. Loading the view creates
 * the panel, subscribes to both and registers the club panel; later changes of status swap the
 * panel with the content, and a lost connection runs the close command.
 */
#include "ui/framework/views/BaseNetworkViewController.h"

#include "controller/GameController.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/clubs/ChatService.h"
#include "kits/widgets/Sprite.h"
#include "ui/framework/views/LoadingContainer.h"

using Corvane::Bindwell::Vantor::Views::BnxViewController;

void NetworkViewController::ViewDidLoad()
{
    // Must come first: the base call sets the data context that is read below.
    BnxViewController::ViewDidLoad();
    LoadingPanel =
        Instantiate(Resources::Require<SceneObject>("Views/UI/LoadingPanel"))->GetComponent<LoadingContainer>();
    View()->AddChildView(LoadingPanel);

    const auto viewModel = NetworkViewModel();
    _chatService = viewModel->ChatService();
    // Both watches hold the screen weakly and belong to it, so they end when its disposables are
    // cleared.
    AddDisposable(viewModel->LoadStatus.Watch(Weak(this, &NetworkViewController::OnLoadingStatusChanged)));
    AddDisposable(_chatService->IsConnected.Watch(Weak(this, &NetworkViewController::OnConnectionChanged)));
    if (const auto game = GameController::Instance(); game && CanRegisterClubPanel())
        game->RegisterClubPanel(viewModel);
}

void NetworkViewController::ViewWillAppear(bool animated)
{
    BnxViewController::ViewWillAppear(animated);
    // Anchors the panel to its area afresh, with all four offsets back at zero.
    SetBlockArea(BlockArea, 0, 0, 0, 0);
    OnLoadingStatusChanged();
}

void NetworkViewController::ViewDidDisappear(bool animated)
{
    // Done before the base call, which tells the view model that it is hidden.
    if (const auto game = GameController::Instance())
        game->UnregisterClubPanel(NetworkViewModel());
    BnxViewController::ViewDidDisappear(animated);
}

void NetworkViewController::SetBlockArea(const Handle<SceneObject>& go, float left, float bottom, float right,
                                         float top)
{
    // Kept even while there is no panel yet, so that the next appearance can anchor to it.
    BlockArea = go;
    if (go && LoadingPanel)
        LoadingPanel->Block->Area().AnchorTo(go->GetTransform(), left, bottom, right, top);
}

void NetworkViewController::OnLoadingStatusChanged()
{
    const LoadingStatus status = NetworkViewModel()->LoadStatus;
    const bool isLoading = status == LoadingStatus::LOADING;
    LoadingPanel->GetObject()->SetActive(isLoading);
    if (ViewPanel)
        ViewPanel->SetActive(!isLoading);
    OnLoadStatusChanged(status);
}

void NetworkViewController::OnConnectionChanged()
{
    // A screen that opts out of being a club panel stays open without a connection.
    if (CanRegisterClubPanel() && !_chatService->IsConnected)
        NetworkViewModel()->CloseCommand.Execute();
}

DESCRIBE(NetworkViewController)
{
    Base<BnxViewController>();
    FIELDS(ViewPanel, BlockArea);
    Mark(OptionalReferences{{"ViewPanel", "BlockArea"}});
}
