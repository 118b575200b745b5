/*
 * Holds the settings that choose the size, colour depth and texture formats with which layers are
 * composed.
 */
#pragma once

#include "engine/render/TextureFormat.h"

namespace ShaderBinaryBlend {
// The order counts: TattooRenderer takes 64 << value as the height, so R64 is 0 and R512, as 3,
// gives 512.
enum class Quality { R64, R128, R256, R512, R1024, R2048, R4096 };
enum class Colorbits { ARGB, RGB565, Default };
DESCRIBE_ENUM(Quality, R64, R128, R256, R512, R1024, R2048, R4096)
DESCRIBE_ENUM(Colorbits, ARGB, RGB565, Default)
} // namespace ShaderBinaryBlend

/// How finely the layers of a material are composed.
struct RenderQuality {
    bool CompressedFinal = false;
    ShaderBinaryBlend::Quality RTQuality = ShaderBinaryBlend::Quality::R512;
    ShaderBinaryBlend::Colorbits RTColorType = ShaderBinaryBlend::Colorbits::ARGB;
    TextureFormat TempFormat = TextureFormat::RGB565;
};
