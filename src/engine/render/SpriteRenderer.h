#pragma once

#include "engine/render/BatchRenderer.h"
#include "engine/render/Sprite.h"

/// Shows a sprite in its object's xy plane.
class SpriteRenderer : public BatchRenderer {
public:
    Handle<Sprite> Picture;
    Color Tint = Color::White;
    /// Turns the picture to whichever camera draws it.
    bool FacesCamera = false;

    Bounds WorldBounds() override;

protected:
    void Prepare(const Camera& camera) override;

private:
    void Build(Quaternion turn);
};
