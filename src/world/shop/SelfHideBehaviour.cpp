/*
 * Arms an overlap check on enabling and runs it every frame once both boxes are known, until they
 * meet and the object switches itself off.
 */
#include "world/shop/SelfHideBehaviour.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BaseGridSystem.h"

void SelfHideBehaviour::FindHer()
{
    if (HerCollider)
        return;
    if (const auto grid = BaseGridSystem::Instance())
        HerCollider = grid->Collider();
}

void SelfHideBehaviour::CheckAndDisableSelf(const Handle<BoxCollider>& collider)
{
    if (!MyCollider->WorldBounds().Intersects(collider->WorldBounds()))
        return;
    // Emptied before hiding, so the check that the next OnEnable adds does not join the spent one.
    CheckCollisionAction.clear();
    GetObject()->SetActive(false);
}

void SelfHideBehaviour::OnEnable()
{
    if (!MyCollider)
        MyCollider = GetComponent<BoxCollider>();
    FindHer();
    CheckCollisionAction.emplace_back(Weak(this, &SelfHideBehaviour::CheckAndDisableSelf));
}

void SelfHideBehaviour::OnFrame()
{
    if (MyCollider && !CheckCollisionAction.empty() && HerCollider) {
        // A check may hide the object and empty the list.
        for (const auto checks = CheckCollisionAction; const auto& check : checks)
            check(HerCollider);
    }
    // Tried again each frame, so a grid that appears late is tested from the next frame on.
    FindHer();
}

DESCRIBE(SelfHideBehaviour)
{
    Base<Component>();
    FIELDS(MyCollider, HerCollider);
}
