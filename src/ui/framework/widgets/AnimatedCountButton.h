#pragma once

#include "engine/scene/Component.h"

class Animator;

/// A menu button whose animation shows how many things are ready, through the integer "ready_count" of the animator
/// on its object. A count written while the button is hidden is dropped.
class AnimatedCountButton : public Component {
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
