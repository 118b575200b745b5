#pragma once

#include "artbuild/frame/Plan.h"

namespace Art {

/// Lays labelled pictures out in rows, and gives the contents of a PNG file.
Bytes DrawContactSheet(const std::vector<const Output::Tile*>& tiles);

} // namespace Art
