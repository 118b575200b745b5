/*
 * Holds the data that describes a presentation: the two controllers, their views, the style and,
 * for popovers, the source to present from. These are plain public fields that callers read and
 * write directly, and Init sets just the two controllers.
 */
#pragma once

#include "ui/framework/viewkit/UIBarItem.h"
#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

// Numbering starts at -1, so FullScreen is 0 and Popover is 7; inserting a style in the middle
// shifts the values after it.
enum class UIModalPresentationStyle {
    None = -1,
    FullScreen,
    PageSheet,
    FormSheet,
    CurrentContext,
    Custom,
    OverFullScreen,
    OverCurrentContext,
    Popover
};

/// Records who presents whom, for the controllers whose objects lie under it.
class UIPresentationController : public Component {
public:
    static Handle<UIPresentationController> Create();

    Handle<UIView> ContainerView;
    Handle<UIView> PresentedView;
    Handle<UIViewController> PresentedViewController;
    Handle<UIViewController> PresentingViewController;
    bool ShouldPresentInFullscreen = false;
    bool ShouldRemovePresentersView = false;
    UIModalPresentationStyle PresentationStyle = UIModalPresentationStyle::FullScreen;

    Handle<UIPresentationController> Init(Handle<UIViewController> presentedViewController,
                                          Handle<UIViewController> presentingViewController);

protected:
    void OnCreate() override;
};

// Declared ahead because the delegate's methods take handles to this class, while the class itself
// holds a pointer to the delegate.
class UIPopoverPresentationController;

/// Nothing here calls it.
class UIPopoverPresentationControllerDelegate {
public:
    virtual ~UIPopoverPresentationControllerDelegate() = default;

    virtual void PrepareForPopoverPresentation(const Handle<UIPopoverPresentationController>& /*controller*/) {}
    // The default agrees to the dismissal, so an implementer overrides this only to refuse.
    virtual bool ShouldDismissPopover(const Handle<UIPopoverPresentationController>& /*controller*/) { return true; }
    virtual void DidDismissPopover(const Handle<UIPopoverPresentationController>& /*controller*/) {}
    virtual void WillRepositionPopover(const Handle<UIPopoverPresentationController>& /*controller*/,
                                       const Handle<Transform>& /*targetTransform*/, const Handle<UIView>& /*inView*/)
    {
    }
};

// Init is inherited and returns a handle to the base type, so keep the handle from Create to reach
// the fields below.
class UIPopoverPresentationController : public UIPresentationController {
public:
    static Handle<UIPopoverPresentationController> Create();

    Ptr<UIPopoverPresentationControllerDelegate> Delegate;

    std::vector<Handle<UIView>> PassthroughViews;
    Ptr<UIBarButtonItem> BarButtonItem;
    Handle<Transform> SourceTransform;
    Handle<UIView> SourceView;
};

}
