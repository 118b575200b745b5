/*
 * Turns navigation calls into requests and hints for the dispatcher, which is looked up anew on
 * each call. Results travel the other way: `Show` puts the callback into a requester on the
 * request, and `ReportToOpener` later calls it from the view model.
 */
#include "kits/binding/ViewModelBase.h"

#include "kits/binding/ViewDispatcher.h"

bool ViewModelBase::Show(Ptr<ViewModelRequest> request, ResultCallback callback)
{
    // A requester is made even for an empty callback, so `ReportToOpener` has to test both.
    request->RequestedBy = New<Requester>(std::move(callback));
    const auto dispatcher = ServiceContainer::TryResolve<ViewDispatcher>();
    return dispatcher && dispatcher->ShowViewModel(std::move(request));
}

bool ViewModelBase::ShowViewModel(Ptr<ViewModelBase> instance, ResultCallback callback)
{
    return Show(New<ViewModelRequest>(std::move(instance)), std::move(callback));
}

bool ViewModelBase::Close(const Ptr<ViewModelBase>& viewModel)
{
    const auto dispatcher = ServiceContainer::TryResolve<ViewDispatcher>();
    if (!dispatcher)
        return false;
    // The stage decides the route: a loading view model has no finished show to close yet, so its
    // hint is held. A released one sends nothing, and the answer is still true.
    switch (viewModel->_stage) {
    case Stage::Loading: dispatcher->HoldUntilShown(New<ClosePresentationHint>(viewModel)); break;
    case Stage::Live: dispatcher->ChangePresentation(New<ClosePresentationHint>(viewModel)); break;
    case Stage::Released: break;
    }
    return true;
}

bool ViewModelBase::ClearTop()
{
    return ChangePresentation(New<BnxClearTopPresentationHint>());
}

bool ViewModelBase::ClearStack()
{
    return ChangePresentation(New<BnxClearStackPresentationHint>());
}

bool ViewModelBase::Clear()
{
    return ChangePresentation(New<BnxClearPresentationHint>());
}

bool ViewModelBase::ChangePresentation(Ptr<PresentationHint> hint)
{
    const auto dispatcher = ServiceContainer::TryResolve<ViewDispatcher>();
    return dispatcher && dispatcher->ChangePresentation(std::move(hint));
}

void ViewModelBase::ReportToOpener(const Value& result) const
{
    // The local copy keeps the requester alive should the callback replace `RequestedBy`.
    if (const auto requester = RequestedBy; requester && requester->CallBack)
        requester->CallBack(result);
}
