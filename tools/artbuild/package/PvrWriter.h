#pragma once

#include "engine/render/Image.h"
#include "runtime/Bytes.h"

namespace Art::PvrWriter {

enum class Levels { One, All };

/// The contents of an ".etc1.pvr" file. An image that is not opaque gets a second surface for its alpha.
Bytes WriteEtc1(const Image& image, Levels levels = Levels::One);

} // namespace Art::PvrWriter
