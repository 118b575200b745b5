/*
 * Carries a screen's view model from request to disposal. The container makes the screen, loading
 * its view turns the request into a data context, and later calls pass visibility and disposal on
 * to that model.
 */
#include "ui/framework/views/IBnxVantorView.h"

#include "ui/framework/presenters/BnxVantorViewsContainer.h"
#include "ui/framework/viewkit/UIViewController.h"
#include "ui/framework/viewmodels/LibraryViewModel.h"

namespace Corvane::Bindwell::Vantor::Views {

Handle<ViewKit::UIViewController> IBnxVantorView::CreateViewControllerFor(const Ptr<ViewModelRequest>& request)
{
    return ServiceContainer::Resolve<BnxVantorViewsContainer>()->CreateView(request).As<ViewKit::UIViewController>();
}

Handle<ViewKit::UIViewController> IBnxVantorView::CreateViewControllerFor(const Ptr<ViewModelBase>& viewModel)
{
    return CreateViewControllerFor(New<ViewModelRequest>(viewModel));
}

void IBnxVantorView::OnViewCreate()
{
    // A view model set beforehand wins, and the request is not loaded.
    if (DataContext())
        return;
    // Falls back on the request that the container is working on.
    if (!Request)
        Request = ServiceContainer::Resolve<BnxVantorViewsContainer>()->CurrentRequest();
    if (!Request)
        throw StateError("ViewModel not loaded for view {}", TypeName(typeid(*this)));
    SetDataContext(Request->Load());
}

void IBnxVantorView::TellVisible(bool isVisible) const
{
    if (const auto visible = DataContext().As<Vessa::Bindwell::ViewModels::IVisible>())
        visible->OnVisible(isVisible);
}

void IBnxVantorView::DisposeViewModel()
{
    // The screen's subscriptions end before the view model they may listen to is disposed.
    ClearDisposables();
    if (const auto disposable = DataContext().As<IDisposable>())
        disposable->Dispose();
    DisposeCalled.Raise();
}

}
