#pragma once

#include "runtime/Handle.h"

#include <functional>

class IDecorationElement;
class TileApplierPopover;
class Transform;

/// What the popover's buttons do. Without `Rotate` that button is hidden.
struct TileApplierActions {
    std::function<void()> Apply, Cancel, ExpandAll, Rotate;
};

/// Shows one popover over the wall or cell that was changed last.
class TileApplierPopoverController {
public:
    /// A popover that is showing only moves.
    void ShowPopover(const IDecorationElement& element, Handle<Transform> target, TileApplierActions actions);
    void ClosePopover();
    bool IsShowing() const { return static_cast<bool>(_popover); }

private:
    Handle<TileApplierPopover> _popover;
};
