#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "kits/widgets/PointerHandler.h"
#include "runtime/Signal.h"

/// Turns drags on its object's collider into swipes, at most one for each release. A sideways swipe is judged by the
/// last step of the drag, an upright one by its whole length.
class UIDragDetector : public Component, public Ui::PointerHandler {
public:
    Signal<float> OnDragUp, OnDragDown, OnDragLeft, OnDragRight;
    Signal<Vector2> OnDraging;
    Signal<> OnPressDown;

    /// Since the press, or since the direction last changed; still there for the handlers of a release.
    float GetTotalDragX() const { return _total.X; }
    float GetTotalDragY() const { return _total.Y; }
    void SetDeltaXToSwipe(int value) { _minSwipeValue = static_cast<float>(value); }

    void OnPress(bool isDown) override;
    void OnDrag(Vector2 delta) override;

private:
    bool _isDown = false;
    Vector2 _total;
    Vector2 _lastStep;
    float _minSwipeValue = 100;
};
