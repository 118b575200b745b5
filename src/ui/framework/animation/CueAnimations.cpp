#include "ui/framework/animation/CueAnimations.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEvents.h"
#include "runtime/reflection/Describe.h"

namespace Common::Animation {

Routine SetActiveAnimation::Animate()
{
    SetAll(EndState);
    co_return;
}

void SetActiveAnimation::SetAll(bool active) const
{
    for (const auto& object : Target)
        object->SetActive(active);
}

void TriggerAnimation::Stop()
{
    BaseAnimation::Stop();
    Animator->Play(StateName);
    Animator->Speed = 0;
}

Routine TriggerAnimation::Animate()
{
    Animator->Speed = Speed;
    co_return;
}

void CallbackAnimation::Stop()
{
    BaseAnimation::Stop();
    StopCallback.Raise();
}

Routine CallbackAnimation::Animate()
{
    Callback.Raise();
    co_return;
}

}

DESCRIBE(Common::Animation::SetActiveAnimation)
{
    Base<Common::BaseAnimation>();
    FIELDS(Target, EndState);
}

DESCRIBE(Common::Animation::TriggerAnimation)
{
    Base<Common::BaseAnimation>();
    FIELDS(Animator, StateName, Speed);
}

DESCRIBE(Common::Animation::CallbackAnimation)
{
    Base<Common::BaseAnimation>();
    Mark(TemplateEvents().Add("Callback", &Type::Callback).Add("StopCallback", &Type::StopCallback));
}
