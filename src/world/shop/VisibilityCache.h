#pragma once

#include "engine/scene/Component.h"

class Collider;
class Renderer;

/// Shows and hides the renderers below it, together with the collider of its child "Touch".
class VisibilityCache : public Component {
public:
    /// Gathers them anew, as its creation does.
    void Init();
    void SetVisible(bool visible);

private:
    void OnCreate() override { Init(); }

    std::vector<Handle<Renderer>> _renderers;
    Handle<Collider> _touch;
};
