#pragma once

#include "engine/math/Color.h"

/// The one light of the world: an ambient glow that fades from sky to ground, and a key light that wraps around
/// forms. Surfaces that face the sky and the key light show their own colour.
struct Lighting {
    Color Sky{0.80f, 0.79f, 0.83f};
    Color Ground{0.66f, 0.58f, 0.61f};
    Color Key{0.30f, 0.285f, 0.245f};
    /// Towards the light, as the camera sees it (x right, y up, z away), so that every view is lit from the front.
    Vector3 KeyDirection{-0.50f, 0.62f, -0.60f};
    Color Shadow{0.23f, 0.13f, 0.27f, 0.34f};
    /// Multiplies sky and ground.
    Color Ambient = Color::White;

    static Lighting& Current()
    {
        static Lighting lighting;
        return lighting;
    }
};
