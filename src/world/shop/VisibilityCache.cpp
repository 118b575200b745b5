/*
 * Gathers the renderers and the two named child colliders once, then switches the renderers and
 * the touch collider together from what it gathered.
 */
#include "world/shop/VisibilityCache.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

Handle<Collider> VisibilityCache::ChildCollider(std::string_view name) const
{
    // The first child of that name decides; later ones of the same name are not tried.
    for (const auto& child : GetTransform()->Children())
        if (child && child->Name() == name)
            return child->GetComponent<::Collider>();
    return nullptr;
}

void VisibilityCache::OnCreate()
{
    if (Renderers.empty())
        Renderers = GetComponentsInChildren<Renderer>();
    if (!Touch)
        Touch = ChildCollider("Touch");
    if (!Collider)
        Collider = ChildCollider("Collider");
}

void VisibilityCache::Init()
{
    Renderers = GetComponentsInChildren<Renderer>();
    // A collider that was set earlier stays when no child supplies one, whereas the renderers are
    // replaced in any case.
    if (const auto touch = ChildCollider("Touch"))
        Touch = touch;
    if (const auto collider = ChildCollider("Collider"))
        Collider = collider;
}

void VisibilityCache::SetVisible(bool visible)
{
    // The list is not refreshed here, so renderers added later need `Init` first.
    for (const auto& renderer : Renderers)
        if (renderer)
            renderer->SetEnabled(visible);
    if (Touch)
        Touch->SetEnabled(visible);
}

DESCRIBE(VisibilityCache)
{
    Base<Component>();
    FIELDS(Renderers, Touch, Collider);
}
