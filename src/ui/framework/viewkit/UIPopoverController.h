#pragma once

#include "runtime/Signal.h"
#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

/// The bare container of a popover's content.
class UIPopoverView : public UIView {
public:
    static Handle<UIPopoverView> Create();

    Handle<UIPopoverView> InitWithContentView(const Handle<UIView>& view);
    const Handle<UIView>& ContentView() const { return _contentView; }
    void SetContentView(const Handle<UIView>& view);

private:
    Handle<UIView> _contentView;
};

/// Shows a controller's view at the origin of another view, and keeps it for the next time when dismissed.
class UIPopoverController : public Component {
public:
    static Handle<UIPopoverController> Create();

    /// When set, it is asked before every dismissal.
    std::function<bool()> ShouldDismiss;
    Signal<> DidDismiss;

    Handle<UIPopoverController> InitWithContentViewController(const Handle<UIViewController>& viewController);
    const Handle<UIViewController>& ContentViewController() const { return _contentViewController; }
    void SetContentViewController(const Handle<UIViewController>& viewController);

    bool IsPopoverVisible() const;
    /// Does nothing while it is visible.
    void PresentFromTransform(const Handle<UIView>& view, bool animated);
    void Dismiss();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Handle<UIPopoverView> _popoverView;
    Handle<UIViewController> _contentViewController;
    bool _isDismissing = false;
};

}
