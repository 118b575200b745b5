#pragma once

#include "engine/math/Ray.h"
#include "engine/scene/Component.h"

class LineRenderer;

/// Lets the player arrange a flat thing that has a BoxCollider2D. A press on it selects it and a press elsewhere
/// unselects it. One finger moves it; two fingers, or the wheel and the right button, scale and turn it.
class TransformInteractor : public Component {
public:
    float MinScale = 0.1f;
    float MaxScale = 10;

    bool IsSelected() const;
    /// Only one is selected at a time.
    void Select();
    void Unselect();
    /// Where the screen point lies on it as a camera draws it now, in its own units from its middle; none off it.
    std::optional<Vector2> PointAt(Vector2 screenPoint) const;

private:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDisable() override { Unselect(); }
    std::optional<Ray> RayAt(Vector2 screenPoint) const;
    std::optional<float> DistanceAt(Vector2 screenPoint) const;
    bool IsTopmostAt(Vector2 screenPoint) const;
    void Move(Vector2 from, Vector2 to);
    void ScaleAndTurn(float factor, float degrees);

    bool _held = false;
    Handle<LineRenderer> _outline;
};
