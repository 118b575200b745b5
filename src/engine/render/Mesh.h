#pragma once

#include "engine/render/MeshData.h"
#include "engine/scene/SceneThing.h"

#include <memory>
#include <utility>

class MeshBuffers;

/// Geometry that renderers share. It is uploaded when first drawn. A readable mesh keeps its data, for baking, editing
/// and bounds; one no longer readable lets go of it once uploaded, but for what drawing and picking it still read.
class Mesh : public SceneThing {
public:
    explicit Mesh(MeshData data = {});
    ~Mesh() override;

    /// Of a mesh no longer readable, once uploaded, only the bind poses are left, and of one without bones its
    /// positions and triangles, which picking reads.
    const MeshData& Data() const { return _data; }
    /// For changes in place. Do not keep the reference: bounds and buffers are renewed once for each call. Throws
    /// for a mesh no longer readable.
    MeshData& Edit();
    /// Throws for a mesh no longer readable.
    Handle<Mesh> Copy() const;

    bool IsReadable() const { return _readable; }
    /// From its next upload on, the processor keeps only what `Data` says is left; its bounds and bones stay known.
    void MarkNoLongerReadable();
    /// Its data, also of a mesh no longer readable, read back from the driver when need be (see
    /// `MeshBuffers::Read`; tangents are not drawn, so not kept there). None when it cannot be drawn.
    MeshData ReadBack();

    const Bounds& LocalBounds() const;

    /// The bones that move some vertex, each with the box around its vertices.
    struct UsedBone {
        int Index;
        Bounds Reach;
    };
    const std::vector<UsedBone>& UsedBones() const;
    /// The least and the greatest sum of a vertex's weights, over the vertices that some bone moves or none does: a
    /// skinned vertex lies at the blend of the places that its bones give it, scaled about the world's origin by the
    /// sum of its weights.
    std::pair<float, float> WeightSums() const;

    /// For the renderer. Null when the data is not valid, which is logged once.
    MeshBuffers* Buffers();

private:
    MeshData _data;
    mutable std::optional<Bounds> _bounds;
    mutable std::optional<std::vector<UsedBone>> _usedBones;
    mutable std::pair<float, float> _weightSums{1, 1};
    void CheckReadable() const;
    /// Of a mesh no longer readable, once its buffers hold it.
    void LetGo();

    std::unique_ptr<MeshBuffers> _buffers;
    bool _changed = true;
    bool _readable = true;
};
