#pragma once

#include "artbuild/figures/Piece.h"

#include <map>

namespace Art {

/// The morph channels, from 0 to 100; one that is missing is at 50.
using FaceShape = std::map<std::string, float>;

/// The one head of every figure. The skin tone tints `Face`, the eye colour the irises and the lash colour `Lashes`.
class Head {
public:
    static constexpr float EyeLevel = 1.668f, MouthLevel = 1.598f;

    static const Head& Get();

    Piece Face, LeftEye, RightEye, Lashes, Mouth;
    Image Iris; ///< Lies over the texture of the eyes; grey where their colour is to show.

    /// The bare skull at an angle round it and a height.
    static Vector3 Skull(float angle, float y);
    static MeshData Reshaped(MeshData mesh, const FaceShape& shape);
    /// A layer for the face's texture. The painter's chart is the place on the face, and its z is negative in front.
    Image PaintLayer(const Painter& painter, Color blank) const { return _faceAtlas.PaintOverlay(painter, blank); }

    Bytes Package() const;
    /// The same head for the figures that load their own packages: its eyes are the bones "Dummy_Leye" and
    /// "Dummy_Reye", and it has teeth and a tongue to move with the mouth.
    Bytes RigPackage() const;

    // For painters: how far a place on the face lies inside a feature, given x from the middle.
    static float InLips(float x, float y);
    /// The height of the upper lid.
    static float UpperLid(float x);

private:
    Head();

    Atlas _faceAtlas;
};

} // namespace Art
