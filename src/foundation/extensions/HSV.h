#pragma once

#include "engine/math/Color.h"

namespace VantorExtensions {

/// A colour by hue (a fraction of a full turn), saturation, value and opacity, each from 0 to 1.
struct HSV {
    float H = 0;
    float S = 0;
    float V = 0;
    float A = 1;

    /// Greys and black come out opaque, whatever A is.
    Color ToRGB() const;
};

}
