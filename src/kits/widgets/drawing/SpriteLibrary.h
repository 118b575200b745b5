#pragma once

#include "kits/widgets/Widget.h"
#include "kits/widgets/drawing/Bitmap.h"

namespace Ui {

/// A built-in sprite: a drawing, an icon or a shape.
struct Artwork {
    std::string Svg;
    unsigned Icon = 0;
    std::optional<Ui::Shape> Shape;
    /// Of a shape, in place of the widget's.
    std::optional<Color> ShapeColor;

    /// A square of this many pixels.
    Bitmap Draw(int side) const;
};

/// The built-in sprite of that name, for good, or null. It looks in content/ui/sprites.xml, then for
/// content/ui/sprites/<name>.svg, then among the glyph names of the icon font.
const Artwork* FindArtwork(const std::string& name);

} // namespace Ui
