#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

/// A named rectangle of a texture, which a SpriteRenderer shows in the world. It does not own the texture.
class Sprite : public SceneThing {
public:
    /// The whole texture.
    explicit Sprite(Handle<Texture> source)
        : Source(source), Area(source ? Rect{0, 0, float(source->Width()), float(source->Height())} : Rect{})
    {
    }

    Handle<Texture> Source;
    /// In pixels from the lower left.
    Rect Area;
    Vector2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100;
};
