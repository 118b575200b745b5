#include "ui/framework/presenters/BnxModalSupportVantorViewPresenter.h"

#include "kits/binding/BindingTrace.h"

namespace Corvane::Bindwell::Vantor::Views::Presenters {

void BnxModalSupportVantorViewPresenter::ShowView(const Screen& view)
{
    if (_currentModalViewController) {
        Destroy(view->GetObject());
        throw StateError(IsModal(view) ? "Only one modal view controller at a time supported"
                                       : "Unable to show view - modal view is showing");
    }
    if (!IsModal(view) || !MasterNavigationController())
        return BnxVantorViewPresenter::ShowView(view);
    _currentModalViewController = view;
    PresentModalViewController(view, true);
}

void BnxModalSupportVantorViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    if (!_currentModalViewController)
        BnxVantorViewPresenter::Close(toClose);
    else if (ViewModelOf(_currentModalViewController) == toClose)
        std::exchange(_currentModalViewController, nullptr)->DismissViewController(true);
    else
        BindingTrace::Error("Unable to close view - modal is showing but is not the requested viewmodel");
}

void BnxModalSupportVantorViewPresenter::NativeModalViewControllerDisappearedOnItsOwn()
{
    if (!std::exchange(_currentModalViewController, nullptr))
        BindingTrace::Error("How did a modal disappear when we didn't have one showing?");
}

}
