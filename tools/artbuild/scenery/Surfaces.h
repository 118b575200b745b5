#pragma once

#include "artbuild/scenery/Sketchbook.h"

namespace Art {

/// The texture of a row of content/art/surfaces.csv: one wall ("wallpaper") or one square of floor ("tile").
Image DrawSurface(const Sketchbook& sketches, const std::vector<Row>& surfaces, const std::string& kind, int id);

} // namespace Art
