#pragma once

#include "engine/scene/Component.h"

class Collider;
class Renderer;

/// Shows and hides the renderers below it, together with the collider of its child "Touch".
class VisibilityCache : public Component {
public:
    /// What a scene sets is kept at creation: the renderers of the object and its active children where none are set,
    /// and the colliders of the direct children "Touch" and "Collider" where those are missing.
    std::vector<Handle<Renderer>> Renderers;
    Handle<::Collider> Touch;
    /// Left alone when the cache shows or hides.
    Handle<::Collider> Collider;

    /// Gathers them all anew, keeping nothing that was set.
    void Init();
    void SetVisible(bool visible);

private:
    void OnCreate() override;
    Handle<::Collider> ChildCollider(std::string_view name) const;
};
