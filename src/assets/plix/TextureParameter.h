#pragma once

#include "assets/plix/BlockReader.h"

namespace Vessa::Plix {

struct UVTransform {
    Vector2 UVScale = Vector2::One;
    Vector2 UVOffset;
    bool UTile = false, VTile = false, UMirror = false, VMirror = false;

    bool IsIdentity() const
    {
        return UVScale.X == 1 && UVScale.Y == 1 && UVOffset.X == 0 && UVOffset.Y == 0 && !UMirror && !VMirror;
    }
};

/// How a material samples the image of one slot.
struct TextureParameter {
    enum class Filtering { Point, Bilinear, Trilinear };

    TextureSlot Slot{};
    std::string TexName;
    bool Repeats = true;
    Filtering Filter = Filtering::Bilinear;
    bool UMirror = false, VMirror = false;
    Vector2 UVScale = Vector2::One;
    Vector2 StoredUVOffset;
    Vector2 UVOffset; ///< The stored offset, corrected for tiling about the centre.

    void SetParameters(const ParameterTable& parameters);
    UVTransform ToUVTransform() const { return {UVScale, UVOffset, Repeats, Repeats, UMirror, VMirror}; }
};

} // namespace Vessa::Plix
