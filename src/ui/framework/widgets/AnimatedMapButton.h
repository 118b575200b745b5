#pragma once

#include "engine/scene/Component.h"

class Animator;

/// The map's button that shows how many things are ready. A count written while the button is hidden is dropped.
class AnimatedMapButton : public Component {
public:
    static constexpr auto READY_COUNT = "ready_count";

    int ReadyCount() const { return _readyCount; }
    /// Sets the animator's "ready_count" and keeps the count, when the animator's object shows.
    void SetReadyCount(int count);

private:
    /// The animator on this object, found at first use.
    const Handle<::Animator>& AnimatorOf();

    Handle<::Animator> _mAnimator;
    int _readyCount = 0;
};
