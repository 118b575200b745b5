#pragma once

#include "artbuild/figures/Shaping.h"
#include "artbuild/figures/Skeleton.h"
#include "engine/render/Image.h"

#include <functional>

namespace Art {

/// Figures have two sets of meshes: for close-ups, and for the crowd in the boutique.
enum class Detail { Near, Far };

struct SurfacePoint {
    Vector3 Position;
    BoneWeight Weight;
    Vector3 Chart; ///< Whatever the painter wants to know here; for cloth, the place on the fabric.
    Vector3 Lean; ///< A direction towards which the normal is bent, as far as its length says, to hide a joint.
};

/// What a painter knows of the spot that it colours.
struct Texel {
    float U, V;
    Vector3 Position;
    Vector3 Chart;
    float Size; ///< In metres.

    /// How much of the texel a shape covers, given how far inside the shape its centre is.
    float Inside(float distance) const { return Math::Clamp01(0.5f + distance / Size); }
    float OnLine(float distance, float width) const
    {
        return Inside(std::max(width, Size) / 2 - std::abs(distance)) * std::min(width / Size, 1.0f);
    }
    /// How far inside an ellipse it is, roughly.
    static float InEllipse(float x, float y, float radiusX, float radiusY)
    {
        return (1 - Length(x / radiusX, y / radiusY)) * std::min(radiusX, radiusY);
    }
};

using Knots = std::vector<float>;
using Surface = std::function<SurfacePoint(float u, float v, Detail)>;
using Painter = std::function<Color(const Texel&)>;

Knots Evenly(float from, float to, int steps);
/// The two ends, and the knots between them. Layers that share their knots cannot cut into each other.
Knots Between(const Knots& knots, float from, float to);
Knots Refined(const Knots& knots, int parts);

/// A smooth surface, the grids on which it is meshed, and its paint. It faces away from its own middle.
struct Patch {
    struct Grid {
        Knots U, V;
    };

    Surface Shape;
    Grid Near;
    Grid Far; ///< Either may be empty.
    Painter Paint;
    bool IsMirrored = false; ///< Also appears on the figure's right.
    std::vector<Vector3> Offsets = {Vector3::Zero}; ///< Appears once at each.

    /// Meshes it on this grid from afar, and on a finer one from near by.
    Patch& On(Knots u, Knots v, int finerU = 2, int finerV = 3);
    Patch& NearOnly(Knots u, Knots v);
    Patch& Mirrored();
};

/// The surface moved outwards along its normals.
Surface Inflated(Surface surface, std::function<float(float u, float v)> distance);
/// A tube along (x, y, z) with radii (across, towards z) for each v; u is the angle. Its chart is the fabric round it.
Surface Tube(Profile<5> path, std::function<BoneWeight(float v, Vector3 centre)> weight);
/// u is the angle round it and v, from 0 to 180, the angle from its top.
Surface Ball(Vector3 centre, Vector3 radii, Joint joint, float squareness = 2);

/// Patches that share one texture. The weights of the meshes name joints.
class Atlas {
public:
    Atlas(std::vector<Patch> patches, int side);

    MeshData Mesh(Detail detail) const;
    /// With each patch's own painter, or with another for the first patch alone.
    Image Paint() const;
    Image PaintOverlay(const Painter& painter, Color blank) const;

private:
    struct Cell {
        int X, Y, Width, Height;
        float TexelSize;
    };

    bool Pack(const std::vector<Vector2>& sizes, float scale);
    void PaintCell(Image& image, size_t index, const Painter& painter) const;
    MeshData MeshPatch(size_t index, Detail detail) const;

    std::vector<Patch> _patches;
    std::vector<Cell> _cells;
    int _side;
};

} // namespace Art
