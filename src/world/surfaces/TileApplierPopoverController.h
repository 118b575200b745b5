#pragma once

#include "runtime/Handle.h"
#include "runtime/Ptr.h"

#include <functional>
#include <string>

class IDecorationElement;
class TileApplierPopover;
class TileApplierViewModel;
class Transform;

/// What the popover's buttons do. Without `Rotate` or `Cancel` that button is hidden.
struct TileApplierActions {
    std::function<void()> Apply, Cancel, ExpandAll, Rotate;
};

/// Shows one popover over the wall or cell that was changed last. Misuse (showing twice, following or closing while
/// closed) is logged and changes nothing.
class TileApplierPopoverController {
public:
    void ShowPopover(Ptr<const IDecorationElement> element, const std::string& name, TileApplierActions actions);
    /// Moves the popover over `target`, with the total that the change costs.
    void SetFollowTarget(Handle<Transform> target, int totalCost);
    /// Whether the total is shown.
    void SetIsBuy(bool isBuy);
    void ClosePopover();
    bool IsShowing() const { return _viewModel != nullptr; }
    const Ptr<TileApplierViewModel>& ViewModel() const { return _viewModel; }
    const Handle<TileApplierPopover>& Popover() const { return _popover; }

private:
    Ptr<TileApplierViewModel> _viewModel;
    Handle<TileApplierPopover> _popover;
};
