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

/// Where a popover's arrow may point. A popover here has no arrow.
enum class UIPopoverArrowDirection : std::uint32_t { Up = 1, Down = 2, Left = 4, Right = 8, Any = 15 };

/// The measures of a popover's background and arrow, for a popover that draws them. Nothing here reads them.
class UIPopoverBackgroundView : public UIView {
public:
    UIPopoverArrowDirection ArrowDirection{};
    float ArrowOffset = 0;
    float ArrowBase = 0;
    float ArrowHeight = 0;
};

class UIPopoverController;

class UIPopoverControllerDelegate {
public:
    virtual ~UIPopoverControllerDelegate() = default;

    /// After the popover has gone.
    virtual void DidDismiss(const Handle<UIPopoverController>& /*popoverController*/) {}
    /// Asked before every dismissal; false keeps the popover shown.
    virtual bool ShouldDismiss(const Handle<UIPopoverController>& /*popoverController*/) { return true; }
};

using UIPopoverControllerCondition = std::function<bool(const Handle<UIPopoverController>& popoverController)>;

/// Shows a controller's view at the origin of another view, and keeps it for the next time when dismissed.
class UIPopoverController : public Component {
public:
    static Handle<UIPopoverController> Create();

    Ptr<UIPopoverControllerDelegate> Delegate;
    /// Any from creation on; nothing reads it.
    UIPopoverArrowDirection PopoverArrowDirection = UIPopoverArrowDirection::Any;

    /// The condition and the signal of a delegate that asks the condition and raises the signal. Reading or setting
    /// either puts that delegate in place of a delegate object set before, which is dropped. No condition lets every
    /// dismissal go.
    const UIPopoverControllerCondition& ShouldDismiss();
    void SetShouldDismiss(UIPopoverControllerCondition condition);
    Signal<Handle<UIPopoverController>>& DidDismiss();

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
    class FunctionDelegate;
    FunctionDelegate& OwnFunctionDelegate();

    Handle<UIPopoverView> _popoverView;
    Handle<UIViewController> _contentViewController;
    bool _isDismissing = false;
};

}
