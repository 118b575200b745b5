#pragma once

#include "artbuild/figures/Patch.h"
#include "runtime/Enum.h"

namespace Art {

enum class Weave { plain, stripe, dot, check, floral, denim };
DESCRIBE_ENUM(Weave, plain, stripe, dot, check, floral, denim)

struct Fabric {
    Weave Kind = Weave::plain;
    Color Ground;
    Color Pattern; ///< Also the trim of a fabric without a pattern.
    Color Accent;
    float Scale = 1;
    bool RunsDown = false; ///< Of stripes.

    /// The cloth at the texel's chart.
    Color At(const Texel& texel) const;
    /// For belts, buttons and piping.
    Color Trim() const { return Kind == Weave::floral ? Accent : Pattern; }
    /// Draws a line of stitches, `distance` away, in a thread that shows.
    Color Seam(Color cloth, const Texel& texel, float distance) const;
    /// Darkens cloth in a fold (0 to 1), or lets the light catch it (0 to -1).
    static Color Fold(Color cloth, float depth);
};

} // namespace Art
