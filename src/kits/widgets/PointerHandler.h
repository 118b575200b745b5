#pragma once

#include "engine/input/Input.h"
#include "runtime/Handle.h"

class SceneObject;

namespace Ui {

/// A component that also derives from this is told, while enabled, what the
/// pointer does to its object's collider.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnSubmit() {}
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    virtual void OnHover(bool /*isOver*/) {}
    virtual void OnPress(bool /*isDown*/) {}
    virtual void OnSelect(bool /*selected*/) {}
    virtual void OnScroll(float /*notches*/) {}
    virtual void OnDragStart() {}
    /// The move since the last call, in screen pixels with y up.
    virtual void OnDrag(Vector2 /*delta*/) {}
    virtual void OnDragOver() {}
    virtual void OnDragOut() {}
    virtual void OnDragEnd() {}
    virtual void OnDrop(const Handle<SceneObject>& /*dropped*/) {}
    virtual void OnKey(Key /*key*/) {}
    virtual void OnTooltip(bool /*show*/) {}

    /// Whether a drag that starts here stays here, and does not move a scroll
    /// view around the object.
    virtual bool KeepsDrags() const { return false; }
};

} // namespace Ui
