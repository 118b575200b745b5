/*
 * Routes shows and closes by one field, the modal screen now showing; while it is empty, all but a
 * new modal screen goes to the base presenter. The field must be emptied whenever the modal goes,
 * by a close or by the report that it disappeared on its own, or each later show would fail.
 */
#include "ui/framework/presenters/BnxModalSupportVantorViewPresenter.h"

#include "kits/binding/BindingTrace.h"
#include "ui/framework/views/IBnxVantorView.h"

using namespace ViewKit;

namespace Corvane::Bindwell::Vantor::Views::Presenters {

void BnxModalSupportVantorViewPresenter::ShowView(const Screen& view)
{
    const bool modalShowing = static_cast<bool>(_currentModalViewController);
    if (!IsModal(view) && !modalShowing)
        return BnxVantorViewPresenter::ShowView(view);
    if (modalShowing) {
        // `Show` cleans up only after a failed load, so a screen refused here must be destroyed
        // here.
        Destroy(view->GetObject());
        throw StateError(IsModal(view) ? "Only one modal view controller at a time supported"
                                       : "Unable to show view - modal view is showing");
    }
    // Set before presenting, so that a close which comes while the screen appears finds it.
    _currentModalViewController = view;
    PresentModalViewController(view, true);
}

void BnxModalSupportVantorViewPresenter::CloseModalViewController()
{
    // Emptied before the dismissal starts, so that a show made during it is not refused.
    if (const auto modal = std::exchange(_currentModalViewController, nullptr))
        modal->DismissViewController(true);
    else
        BnxVantorViewPresenter::CloseModalViewController();
}

void BnxModalSupportVantorViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    if (!_currentModalViewController)
        return BnxVantorViewPresenter::Close(toClose);
    // Checked apart from the view model, because `ViewModelOf` gives none for such a screen, and
    // that would equal an empty `toClose`.
    if (!_currentModalViewController.Is<IBnxVantorView>())
        return BindingTrace::Error("Unable to close view - modal is showing but not an IBnxVantorView");
    if (ViewModelOf(_currentModalViewController) != toClose)
        return BindingTrace::Error("Unable to close view - modal is showing but is not the requested viewmodel");
    CloseModalViewController();
}

void BnxModalSupportVantorViewPresenter::NativeModalViewControllerDisappearedOnItsOwn()
{
    if (!std::exchange(_currentModalViewController, nullptr))
        BindingTrace::Error("How did a modal disappear when we didn't have one showing?");
}

}
