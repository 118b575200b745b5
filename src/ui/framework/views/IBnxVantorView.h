#pragma once

#include "kits/binding/ViewModelBase.h"
#include "ui/framework/views/BindingOwner.h"

namespace ViewKit {
class UIViewController;
}

namespace Corvane::Bindwell::Vantor::Views {

/// A screen as the presenter sees it: a controller made for a request.
class IBnxVantorView : public BindingOwner {
public:
    Ptr<ViewModelRequest> Request;

    /// Each is raised after the controller's own work for that call; the argument is `animated`.
    Signal<> ViewDidLoadCalled;
    Signal<bool> ViewWillAppearCalled;
    Signal<bool> ViewDidAppearCalled;
    Signal<bool> ViewWillDisappearCalled;
    Signal<bool> ViewDidDisappearCalled;
    Signal<> DisposeCalled;

    /// The data context, if that is a view model.
    Ptr<ViewModelBase> UntypedViewModel() const { return DataContext().As<ViewModelBase>(); }

    /// Makes the screen of a view model without showing it, as a tab bar does for its tabs.
    static Handle<ViewKit::UIViewController> CreateViewControllerFor(const Ptr<ViewModelRequest>& request);
    static Handle<ViewKit::UIViewController> CreateViewControllerFor(const Ptr<ViewModelBase>& viewModel);
    template <class T> static Handle<ViewKit::UIViewController> CreateViewControllerFor(ParametersOf<T> parameters = {})
    {
        return CreateViewControllerFor(ViewModelRequest::For<T>(std::move(parameters)));
    }

protected:
    /// Builds the view model of the request, unless there is a data context already.
    void OnViewCreate();
    void TellVisible(bool isVisible) const;
    void DisposeViewModel();
};

/// Derive a screen from this too, and it is shown modally.
class IBnxModalVantorView {
public:
    virtual ~IBnxModalVantorView() = default;
};

/// Pairs a screen with its view model and its template. In the screen's description:
/// `Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ShopView"));`. Without a path the screen is an empty object.
struct BnxVantorViewAttribute {
    std::string Url;
    const std::type_info* ViewType = nullptr;
    const std::type_info* ViewModelType = nullptr;

    template <class View, class ViewModel = typename View::ViewModelType>
    static BnxVantorViewAttribute For(std::string url = {})
    {
        return {std::move(url), &typeid(View), &typeid(ViewModel)};
    }
};

}

using Corvane::Bindwell::Vantor::Views::BnxVantorViewAttribute;
using Corvane::Bindwell::Vantor::Views::IBnxModalVantorView;
