/*
 * Keeps the list of enabled colliders that the physics queries walk, and wraps each shape's
 * Intersect with the distance limit and the hit record.
 */
#include "engine/physics/Collider.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace {
std::vector<Collider*> activeColliders;
}

Handle<SceneObject> RaycastHit::GetObject() const
{
    return Collider ? Collider->GetObject() : nullptr;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance)
{
    const std::optional<Contact> contact = Intersect(ray);
    if (!contact || contact->Distance > maxDistance)
        return std::nullopt;
    return RaycastHit{this, ray.GetPoint(contact->Distance), contact->Normal, contact->Distance};
}

const std::vector<Collider*>& Collider::AllActive()
{
    // This is the live list, not a copy: enabling or disabling a collider while looping over it
    // invalidates the loop's iterators.
    return activeColliders;
}
void Collider::OnEnable()
{
    activeColliders.push_back(this);
}
void Collider::OnDisable()
{
    std::erase(activeColliders, this);
}

DESCRIBE(Collider)
{
    Base<Component>();
    FIELDS(Center, IsTrigger);
}
