#pragma once

#include "engine/scene/Component.h"

class Animator;

/// Calls for a tap on an empty place through the animator on its object: "active" is set as it starts, "showing" is
/// left to the screen that owns it. Setting a flag to what it holds does nothing.
class AnimatedEmptyCallToAction : public Component {
public:
    static constexpr auto ACTIVE = "active";
    static constexpr auto SHOWING = "showing";

    bool Active() const { return _active; }
    void SetActive(bool active);
    bool Showing() const { return _showing; }
    void SetShowing(bool showing);

protected:
    void OnFirstFrame() override;

private:
    /// The animator on this object, found at first use.
    const Handle<::Animator>& AnimatorOf();
    void SetFlag(bool& flag, const char* name, bool value);

    Handle<::Animator> _animator;
    bool _active = false;
    bool _showing = false;
};
