#include "simulation/ai/PathFollowing.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

namespace {

std::vector<Handle<AICacheComponent>>& Caches()
{
    static std::vector<Handle<AICacheComponent>> caches;
    return caches;
}

}

void AIPathSetAnimatorSpeed::OnFrame()
{
    if (AIPath)
        CurrentSpeed = AIPath->Velocity().Magnitude() > 0 ? AIPath->Speed : 0;
    if (!Animator)
        return;
    if (CurrentSpeed > 0) {
        _idleElapsedTime = 0;
        Animator->SetFloat("Speed", CurrentSpeed);
        return;
    }
    _idleElapsedTime += Time::Delta();
    if (_idleElapsedTime >= IdleCooldownTime)
        Animator->SetFloat("Speed", CurrentSpeed);
}

Handle<AICacheComponent> AICacheComponent::Find()
{
    std::erase_if(Caches(), [](const Handle<AICacheComponent>& cache) { return !cache; });
    return Caches().empty() ? nullptr : Caches().front();
}

Handle<SceneObject> AICacheComponent::Find(const std::string& mind) const
{
    for (const Handle<SceneObject>& original : Templates)
        if (original && original->Name() == mind)
            return original;
    return {};
}

void AICacheComponent::OnEnable()
{
    Caches().push_back(Handle<AICacheComponent>(this));
}

void AICacheComponent::OnDisable()
{
    std::erase(Caches(), Handle<AICacheComponent>(this));
}

DESCRIBE(AstarAIPath)
{
    Base<PathFollower>();
}

DESCRIBE(AIPathSetAnimatorSpeed)
{
    Base<Component>();
    FIELDS(AIPath, Animator);
    Mark(OptionalReferences{{"AIPath", "Animator"}});
}

DESCRIBE(AICacheComponent)
{
    Base<Component>();
    FIELDS(Templates);
}
