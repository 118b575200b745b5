#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/MeshData.h"
#include "runtime/Handle.h"

#include <optional>

class Mesh;

/// Cuts one sub-mesh out of a mesh, with only the vertices that it uses.
namespace MeshExtension {

/// The attributes of vertices, each absent when the mesh has none.
class Vertices {
public:
    Vertices() : verts(std::vector<Vector3>{}) {}
    explicit Vertices(const MeshData& mesh);

    std::optional<std::vector<Vector3>> verts;
    std::optional<std::vector<Vector2>> uv1, uv2, uv3, uv4;
    std::optional<std::vector<Vector3>> normals;
    std::optional<std::vector<Vector4>> tangents;
    std::optional<std::vector<Color>> colors;
    std::optional<std::vector<BoneWeight>> boneWeights;

    /// Appends the vertex of the other and answers its index here.
    int Add(const Vertices& other, int index);
    void AssignTo(MeshData& target) const;
};

/// None for an index that is not a sub-mesh's. The mesh has no name.
Handle<Mesh> GetSubmesh(const Mesh& mesh, int subMeshIndex);

}
