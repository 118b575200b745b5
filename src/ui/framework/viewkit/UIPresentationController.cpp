/*
 * Creates presentation controllers, places each under the input camera's transform and stores the
 * two view controllers it is given.
 */
#include "ui/framework/viewkit/UIPresentationController.h"

#include "kits/widgets/InputCamera.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UILayer.h"

namespace ViewKit {

Handle<UIPresentationController> UIPresentationController::Create()
{
    return UILayer::Create<UIPresentationController>("UIPresentationController");
}

// Fills in the two controllers only; the views, the flags and the style keep their values. Returns
// this object, so the call can be chained to Create.
Handle<UIPresentationController> UIPresentationController::Init(Handle<UIViewController> presentedViewController,
                                                                Handle<UIViewController> presentingViewController)
{
    PresentedViewController = std::move(presentedViewController);
    PresentingViewController = std::move(presentingViewController);
    return this;
}

// The popover variant does not override this, so its objects are placed the same way.
void UIPresentationController::OnCreate()
{
    UILayer::Place(GetTransform(), UILayer::FindCamera()->GetTransform());
}

Handle<UIPopoverPresentationController> UIPopoverPresentationController::Create()
{
    return UILayer::Create<UIPopoverPresentationController>("UIPopoverPresentationController");
}

}

DESCRIBE(ViewKit::UIPresentationController)
{
    Base<Component>();
}

DESCRIBE(ViewKit::UIPopoverPresentationController)
{
    Base<ViewKit::UIPresentationController>();
}
