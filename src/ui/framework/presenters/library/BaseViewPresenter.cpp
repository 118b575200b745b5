/*
 * Closes a view model through the popover under the UI camera if that shows it, and otherwise, or
 * without a camera, through the base presenter.
 */
#include "ui/framework/presenters/library/BaseViewPresenter.h"

#include "engine/scene/Transform.h"
#include "kits/widgets/InputCamera.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIPopoverController.h"

namespace Vessa::Bindwell::Vantor::Views::Presenters {

void BaseViewPresenter::Close(const Ptr<ViewModelBase>& toClose)
{
    if (const auto camera = ViewKit::UILayer::FindCamera()) {
        const auto under = camera->GetTransform();
        // Only direct children of the camera are looked at, not deeper descendants. Children
        // without a popover controller are passed over.
        for (int index = 0; index < under->ChildCount(); ++index) {
            const auto popover = under->Child(index)->GetObject()->GetComponent<ViewKit::UIPopoverController>();
            if (!popover)
                continue;
            // The first popover controller answers for its view model, shown or hidden; a hidden one stays so.
            if (popover->ContentViewController() && ViewModelOf(popover->ContentViewController()) == toClose)
                return popover->Dismiss();
            break;
        }
    }
    BnxModalTabBarNavSupportVantorViewPresenter::Close(toClose);
}

}
