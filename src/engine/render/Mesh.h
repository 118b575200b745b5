#pragma once

#include "engine/render/MeshData.h"
#include "engine/scene/SceneThing.h"

#include <memory>

class MeshBuffers;

/// Geometry that renderers share. It is uploaded when first drawn and always keeps its data, for baking and bounds.
class Mesh : public SceneThing {
public:
    explicit Mesh(MeshData data = {});
    ~Mesh() override;

    const MeshData& Data() const { return _data; }
    /// For changes in place. Do not keep the reference: bounds and buffers are renewed once for each call.
    MeshData& Edit();
    Handle<Mesh> Copy() const;

    const Bounds& LocalBounds() const;

    /// The bones that move some vertex, each with the box around its vertices.
    struct UsedBone {
        int Index;
        Bounds Reach;
    };
    const std::vector<UsedBone>& UsedBones() const;

    /// For the renderer. Null when the data is not valid, which is logged once.
    MeshBuffers* Buffers();

private:
    MeshData _data;
    mutable std::optional<Bounds> _bounds;
    mutable std::optional<std::vector<UsedBone>> _usedBones;
    std::unique_ptr<MeshBuffers> _buffers;
    bool _changed = true;
};
