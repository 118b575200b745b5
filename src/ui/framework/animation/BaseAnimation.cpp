#include "ui/framework/animation/BaseAnimation.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/reflection/Describe.h"

namespace Common {

void BaseAnimation::OnEnable()
{
    if (PlayOnEnable)
        Play();
}

void BaseAnimation::Play()
{
    Reset();
    Stop();
    if (GetObject()->IsActiveInHierarchy())
        StartRoutine(Run());
}

void BaseAnimation::Stop()
{
    StopAllRoutines();
}

Routine BaseAnimation::Run()
{
    Begin();
    if (InitialDelay > 0)
        co_yield WaitSeconds{InitialDelay};
    co_yield Animate();
}

float BlendAnimation::FrameTime() const
{
    return Time::Delta();
}

Routine BlendAnimation::Animate()
{
    do
        co_yield RunPass();
    while (Loop && IsEnabled());
    if (LingersAtTheEnd())
        co_yield Nothing{};
    if (ReportsItsEnd())
        ReportEnd();
}

Routine BlendAnimation::RunPass()
{
    float timer = 0;
    do {
        Show(BounceCurve.Evaluate(timer));
        co_yield Nothing{};
        timer += FrameTime() / Duration;
    } while (timer < 1);
    if (EndsOnEndValue())
        Show(1);
}

void BlendAnimation::ReportEnd()
{
    if (const auto onEnd = std::exchange(OnAnimationEnd, nullptr))
        onEnd();
}

}

DESCRIBE(Common::BaseAnimation)
{
    Base<Component>();
    FIELDS(PlayOnEnable, InitialDelay);
    METHODS(Play, Stop);
}

DESCRIBE(Common::BlendAnimation)
{
    Base<Common::BaseAnimation>();
    FIELDS(Duration, BounceCurve, Loop, LockToEndValue);
}
