#pragma once

#include "engine/scene/SceneObject.h"
#include "ui/framework/widgets/UIFollow.h"

class IAssetTag;

/// The bubbles that follow things in the boutique. Their templates are "Views/WorldOverlay/<class>".
namespace WorldOverlay {

Handle<SceneObject> Spawn(std::string_view name, Handle<Transform> target);

template <class T> Handle<T> Spawn(Handle<Transform> target)
{
    const auto overlay = Spawn(TypeName(typeid(T)), std::move(target));
    return overlay ? overlay->template GetComponent<T>() : nullptr;
}

/// An empty one is harmless.
template <class T> void Despawn(Handle<T>& overlay)
{
    if (const auto view = std::exchange(overlay, nullptr)) {
        view->GetObject()->SetActive(false);
        Destroy(view->GetObject());
    }
}

/// Keeps a bubble where it shows whole: over `top` where there is room, else under `base` (under `top` without one),
/// else slid from over the piece towards under it as far as it must, and always between the screen's sides. Room is
/// what the screen's edges and the screens' panels, bars and buttons in front of the bubbles leave free; where there
/// is none, the place that hides least of the bubble. For every late frame.
void KeepInSight(const Component& overlay, const Handle<Transform>& top, const Handle<Transform>& base = nullptr);

/// "#summer #red"; empty while the player may not see tags.
std::string TagLine(const std::array<int, 6>& featureTagIds, const std::array<int, 3>& colorTagIds);

}
