#pragma once

#include "kits/widgets/Widget.h"

namespace Ui {

/// The thin bar that tells which part of a scroll view's content shows. It runs
/// along its rectangle's longer side.
class ScrollIndicator : public Widget {
public:
    /// Both from 0 to 1. With everything in view it draws nothing.
    void Show(float position, float visibleShare) { Change(_extent, {position, visibleShare}); }

    bool IsVisible() const override { return _extent.Y < 0.995f; }
    void Paint(Painter& painter, WidgetState state) override;

private:
    Vector2 _extent{0, 1};
};

} // namespace Ui
