#pragma once

#include "assets/plix/BlockResource.h"

#include <array>

namespace Vessa::Plix {

struct Influence {
    int Bone = 0;
    float Weight = 0;
};

/// One mesh. Once read, its indices lie inside its vertices and every vertex has a normal and a tangent.
class MeshBlock : public BlockResource {
public:
    static constexpr size_t MaxBone = 4;

    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<Vector2> UV;
    std::vector<Vector2> UV2;
    std::vector<Vector4> Tangents;
    std::vector<int> Triangles;
    std::vector<std::array<Influence, MaxBone>> BoneWeights;
    uint16_t SkinBindId = NoBlockId;

    std::string_view ClassName() const override { return "MeshBlock"; }
    /// Whether the first UV set leaves the unit square.
    bool HasUVOverflow() const;

    /// Throws when an index lies outside one of the arrays.
    static std::vector<Vector4> CalculateMeshTangents(const std::vector<Vector3>& vertices,
                                                      const std::vector<int>& triangles,
                                                      const std::vector<Vector3>& normals,
                                                      const std::vector<Vector2>& uv);

protected:
    void DeserializeCore(BlockReader& reader) override;

private:
    void DeserializeVertexWeights(BlockReader& reader);
};

} // namespace Vessa::Plix
