/*
 * Closes a view model by dismissing the first popover under the UI camera whose content shows it,
 * and leaves the call to the base presenter when none does.
 */
#include "ui/framework/presenters/LibraryViewPresenter.h"

#include "kits/widgets/InputCamera.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIPopoverController.h"

void Vessa::Bindwell::Vantor::Views::Presenters::BaseViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    for (const auto& popover :
         ViewKit::UILayer::FindCamera()->GetComponentsInChildren<ViewKit::UIPopoverController>()) {
        if (ViewModelOf(popover->ContentViewController()) == toClose)
            return popover->Dismiss();
    }
    BnxModalTabBarNavSupportVantorViewPresenter::Close(toClose);
}
