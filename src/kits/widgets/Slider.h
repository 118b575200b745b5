#pragma once

#include "kits/widgets/PointerHandler.h"
#include "kits/widgets/ProgressBar.h"

namespace Ui {

/// A progress bar that the player sets by pressing and dragging.
class Slider : public ProgressBar, public PointerHandler {
public:
    void OnPress(bool isDown) override;
    void OnDrag(Vector2 delta) override;
    bool KeepsDrags() const override { return true; }

private:
    void FollowPointer();
};

} // namespace Ui
