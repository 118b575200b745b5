#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// The weights are used as given. An entry that names no bone of the mesh is ignored.
struct BoneWeight {
    std::array<int, 4> Bones{};
    std::array<float, 4> Weights{};

    bool operator==(const BoneWeight&) const = default;
};

/// A rectangle from Min to Max in x and z that triangles facing up tile without a gap, each at a height from Low to
/// High: seen from above, nothing behind it shows through it.
struct CoveredFloor {
    float Low = 0;
    float High = 0;
    Vector2 Min;
    Vector2 Max;

    bool operator==(const CoveredFloor&) const = default;
};

/// Consecutive triangles of a sub-mesh, from its `First` index on, and the box from Min to Max that holds their
/// corners.
struct TriangleRun {
    int First = 0;
    int Count = 0;
    Vector3 Min;
    Vector3 Max;

    bool operator==(const TriangleRun&) const = default;
};

/// The geometry of a mesh as plain data, usable on any thread. A channel is empty or has an entry for every
/// position. Seen from its front, a triangle runs clockwise.
struct MeshData {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Vector4> Tangents;
    /// They multiply the material's colour, so one material can serve a many-coloured model.
    std::vector<Color> Colors;
    std::vector<Vector2> Uv;
    std::vector<Vector2> Uv2;
    std::vector<Vector2> Uv3;
    std::vector<BoneWeight> BoneWeights;
    /// For each bone, from the mesh's space to the bone's.
    std::vector<Matrix4> BindPoses;
    /// A list of triangles for each material.
    std::vector<std::vector<int>> SubMeshes;

    /// One unit across, centred on the origin. The quad faces -z.
    static MeshData Quad();
    static MeshData Cube();
    static MeshData Sphere(int rings = 12, int segments = 20);

    /// All sub-meshes as one list.
    std::vector<int> Triangles() const;
    std::size_t TriangleCount() const;
    Bounds CalculateBounds() const;
    /// How far above a floor's lowest corner its others may lie.
    static constexpr float FloorRoughness = 1e-4f;
    /// The floor that the triangles of a sub-mesh facing up at its lowest height make, when they tile a rectangle
    /// whole with their seams closed: each edge within it shared by two of them, corner to corner, and their areas
    /// adding up to its own. None when they leave a gap or overlap, or meet along an edge only in part. Corners that
    /// meet in plan within `FloorRoughness` are taken as one, at the position of the first met.
    std::optional<CoveredFloor> FindCoveredFloor(std::size_t subMesh) const;
    /// Closes the seams of the floor of that sub-mesh in `positions` (the mesh's own or a copy of them): its corners
    /// that meet are given one position, as `FindCoveredFloor` takes them. Squares laid by different sums meet a
    /// rounding apart, and the driver then leaves, now and again, a pixel between two of them to neither, through
    /// which what lies behind the floor shows.
    void CloseFloorSeams(std::size_t subMesh, std::vector<Vector3>& positions) const;
    /// The triangles of a sub-mesh in their order, as runs that each lie within a box no larger than `size` along any
    /// axis but where a single triangle is, at `positions` (the mesh's own, or a copy of them with its seams closed).
    /// `First` and `Count` count indices from the sub-mesh's own start.
    std::vector<TriangleRun> SplitIntoRuns(std::size_t subMesh, std::span<const Vector3> positions, float size) const;
    /// Smooths over triangles that share a vertex.
    void RecalculateNormals();
    /// Adds the triangles of another mesh, moved, to a sub-mesh of this one. Skinning is not carried over.
    void Append(const MeshData& other, const Matrix4& placement, std::size_t subMesh = 0);
    /// Throws when a channel has the wrong length or a triangle names no vertex.
    void Validate() const;

    /// The contents of a ".mesh" file. Decoding throws on damaged data.
    std::vector<std::uint8_t> Encode() const;
    static MeshData Decode(std::span<const std::uint8_t> file);
};
