#include "world/shop/VisibilityCache.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

void VisibilityCache::Init()
{
    _renderers = GetComponentsInChildren<Renderer>();
    _touch = nullptr;
    for (const auto& child : GetTransform()->Children())
        if (child->Name() == "Touch" && !_touch)
            _touch = child->GetComponent<Collider>();
}

void VisibilityCache::SetVisible(bool visible)
{
    for (const auto& renderer : _renderers)
        if (renderer)
            renderer->SetEnabled(visible);
    if (_touch)
        _touch->SetEnabled(visible);
}

DESCRIBE(VisibilityCache)
{
    Base<Component>();
}
