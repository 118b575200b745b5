#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

namespace Common {

/// An animation that is set up in a template. It starts when enabled, by `Play`, or with its group of a profile.
class BaseAnimation : public Component {
public:
    bool PlayOnEnable = false;
    float InitialDelay = 0;

    /// From the beginning. On an inactive object it only resets and stops.
    void Play();
    /// Puts the start back, inside `Play`; nothing at this level.
    virtual void Reset() {}
    virtual void Stop();

protected:
    /// Inside `Play`, before the delay.
    virtual void Begin() {}
    /// After the delay.
    virtual Routine Animate() = 0;
    void OnEnable() override;

private:
    Routine Run();
};

/// Takes something from a start to an end value in a given time.
class BlendAnimation : public BaseAnimation {
public:
    float Duration = 0.25f;
    /// From the share of the time to that of the way, which may overshoot.
    Curve BounceCurve = Curve::EaseInOut(0, 0, 1, 1);
    /// Until the component is disabled; the delay is not repeated.
    bool Loop = false;
    /// Read by the colour, fill and texture-rectangle blends only: the others always end on their end value.
    bool LockToEndValue = true;
    /// Runs once, and is then cleared: raised by the movements that report their end (a transform's whole pose, and a
    /// walk along points), and by no other blend.
    std::function<void()> OnAnimationEnd;

protected:
    /// 0 is the start value and 1 the end value.
    virtual void Show(float blend) = 0;
    virtual float FrameTime() const;
    virtual bool EndsOnEndValue() const { return LockToEndValue; }
    /// Whether the last pass waits one frame more before the animation ends.
    virtual bool LingersAtTheEnd() const { return false; }
    /// Whether its end raises `OnAnimationEnd`.
    virtual bool ReportsItsEnd() const { return false; }
    void Begin() override { Show(0); }
    Routine Animate() override;
    Routine RunPass();
    void ReportEnd();
};

}
