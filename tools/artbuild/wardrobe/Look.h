#pragma once

#include "artbuild/figures/Head.h"
#include "artbuild/motion/Pose.h"
#include "artbuild/studio/Studio.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {

/// A dressed figure, put together for pictures the way the game does it.
struct Look {
    Sex Build = Sex::Female;
    Color Skin = Color::FromHex(0xF0C3A2);
    Color Eyes = Color::FromHex(0x6B4226);
    Color Lashes = Color::FromHex(0x1E171F);
    FaceShape Face;
    std::vector<std::shared_ptr<const Garment>> Garments;
    bool ShowsFigure = true; ///< Otherwise the garments stand by themselves.

    Studio Stage(const Pose& pose, Detail detail = Detail::Near) const;
    /// How far the shoes raise the figure.
    float Lift() const;
    size_t TriangleCount(Detail detail) const;
};

} // namespace Art
