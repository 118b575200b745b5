/*
 * Connects view models to the services around them: the presenter, the player's interaction and
 * the dispatcher are looked up in the container at each call, so they must be registered by then.
 */
#include "ui/framework/viewmodels/LibraryViewModel.h"

#include "ui/framework/interaction/InteractionRequest.h"
#include "ui/framework/presenters/BnxBaseVantorViewPresenter.h"

namespace Vessa::Bindwell::ViewModels {

bool BaseViewModel::DoClose()
{
    return Close(Self(this));
}

Ptr<ViewModelBase> BaseViewModel::GetVisibleViewModel()
{
    return ServiceContainer::Resolve<Corvane::Bindwell::Vantor::Views::Presenters::IBnxVantorViewPresenter>()
        ->GetVisibleViewModel();
}

Ptr<Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction> BaseViewModel::UserInteraction()
{
    return ServiceContainer::Resolve<Corvane::Bindwell::Plugins::UserInteraction::IBnxUserInteraction>();
}

void BaseViewModel::RaiseRequest(const Ptr<Corvane::Interactivity::InteractionRequest>& request, Value context,
                                 std::function<void()> callback)
{
    // A null request is dropped without queuing anything. The lambda captures copies, so the
    // request, context and callback outlast this call.
    if (request)
        OnMainThread([=] { request->Raised.Raise({context, callback}); });
}

void BaseViewModel::OnMainThread(std::function<void()> action)
{
    ServiceContainer::Resolve<ViewDispatcher>()->RequestMainThreadAction(std::move(action));
}

}
