#pragma once

#include "engine/math/Color.h"

/// The one light of the world: an ambient glow that fades from sky to ground, and a key light that wraps around
/// forms. Surfaces that face the sky and the key light show their own colour.
struct Lighting {
    Color Sky{0.86f, 0.83f, 0.86f};
    Color Ground{0.75f, 0.65f, 0.68f};
    Color Key{0.16f, 0.18f, 0.15f};
    /// Towards the light, as the camera sees it (x right, y up, z away), so that every view is lit from the front.
    Vector3 KeyDirection{-0.42f, 0.55f, -0.72f};
    Color Shadow{0.23f, 0.13f, 0.27f, 0.34f};
    /// Multiplies sky and ground.
    Color Ambient = Color::White;

    static Lighting& Current()
    {
        static Lighting lighting;
        return lighting;
    }
};
