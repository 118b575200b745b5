#pragma once

#include "engine/render/gl/GlName.h"

#include "engine/render/MeshData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class Mesh;
struct BatchVertex;

/// The driver's copy of a mesh, or of a list of quads.
class MeshBuffers {
public:
    /// The most bones that can move one mesh.
    static constexpr int MaxBones = 128;

    /// The layout of quads; a mesh's is the set of its channels, a bit for each Gl::Attribute.
    static constexpr int QuadLayout = -1;

    /// In indices.
    struct Range {
        int First = 0;
        int Count = 0;

        static Range OfQuads(std::size_t first, std::size_t count) { return {int(first * 6), int(count * 6)}; }
    };

    /// Bone indices are stored as places in the mesh's list of used bones.
    void Upload(const Mesh& mesh);
    /// What the last `Upload` of that mesh handed the driver, read back: its positions, normals, uv sets, colours,
    /// bone weights (as skinning reads them: the weights that count first) and sub-meshes.
    MeshData Read(const Mesh& mesh);
    /// `ownedByOneRenderer` where only the renderer that holds these buffers draws them, as one camera's list alone
    /// holds that renderer: the upload then marks a change to its own draws alone (Fingerprint::NewOwnSerial).
    void UploadQuads(std::span<const BatchVertex> vertices, bool ownedByOneRenderer = false);
    /// A mesh laid out as a mesh of that layout is, or as quads: two triangles of either winding over the view.
    void UploadLayout(int layout);
    void Draw(Range range);
    int Layout() const { return _layout; }
    /// Changes with every upload.
    std::uint64_t Serial() const { return _serial; }

    std::vector<Range> SubMeshes;
    /// For each sub-mesh of a mesh that does not bend, the floor that it covers, if any.
    std::vector<std::optional<CoveredFloor>> Floors;
    /// For each sub-mesh of a mesh that does not bend, its triangles in runs that each lie within a box no larger
    /// than `RunSize` (but for a larger triangle), their `First` counted in the buffers' indices: a run that a floor
    /// hides from the eye can be left out of the draw.
    std::vector<std::vector<TriangleRun>> Runs;
    static constexpr float RunSize = 2;
    /// Whether no vertex colour lets anything through.
    bool IsOpaque = false;
    /// The most bones that pull at one vertex.
    int Influences = 0;

private:
    GlVertexArray _array;
    GlBuffer _vertices;
    GlBuffer _indices;
    std::size_t _indexedQuads = 0;
    std::uint64_t _serial = 0;
    int _layout = 0;
};
