#pragma once

#include "kits/widgets/drawing/Bitmap.h"

#include <string_view>

namespace Ui {

/// A white rounded square whose middle two rows and columns can be stretched.
/// Measures are in pixels.
struct RoundedShape {
    float Radius = 0;
    /// Above 0, only a rim of this width.
    float Rim = 0;
    /// Above 0, the edge fades over this distance to either side, and the bitmap
    /// reaches out by as much.
    float Blur = 0;

    /// How far the bitmap reaches outside the shape.
    int Outset() const;
    /// The side of a corner piece of the bitmap.
    int Corner() const;
};

Bitmap Rasterise(const RoundedShape& shape);
/// The drawing, centred in a square of that side. Throws when the text is no
/// SVG.
Bitmap RasteriseSvg(std::string_view svg, int side);

} // namespace Ui
