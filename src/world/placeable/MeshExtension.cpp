/*
 * Copies the triangles of one sub-mesh into a new mesh and leaves behind the vertices they do not
 * use. GetSubmesh wraps the mesh's arrays in a Vertices, moves each used vertex once into a second
 * one through Add, and renumbers the triangles to match. AssignTo then writes the gathered
 * attributes into the new mesh's data.
 */
#include "world/placeable/MeshExtension.h"

#include "engine/render/Mesh.h"

#include <map>

namespace MeshExtension {
namespace {

template <class T> std::optional<std::vector<T>> CreateList(const std::vector<T>& source)
{
    return source.empty() ? std::nullopt : std::optional(source);
}

// A source without the attribute leaves the destination without it too; otherwise the destination
// list comes into being with its first vertex. An index past the end of the list throws.
template <class T>
void Copy(std::optional<std::vector<T>>& destination, const std::optional<std::vector<T>>& source, int index)
{
    if (!source)
        return;
    if (!destination)
        destination.emplace();
    destination->push_back(source->at(index));
}

}

Vertices::Vertices(const MeshData& mesh)
    : verts(mesh.Positions), uv1(CreateList(mesh.Uv)), uv2(CreateList(mesh.Uv2)), uv3(CreateList(mesh.Uv3)),
      normals(CreateList(mesh.Normals)), tangents(CreateList(mesh.Tangents)), colors(CreateList(mesh.Colors)),
      boneWeights(CreateList(mesh.BoneWeights))
{
}

// The count before the append is the new vertex's index. The lists stay parallel only while the
// vertices added all come from sources with the same attributes.
int Vertices::Add(const Vertices& other, int index)
{
    const int added = verts ? int(verts->size()) : 0;
    Copy(verts, other.verts, index);
    Copy(uv1, other.uv1, index);
    Copy(uv2, other.uv2, index);
    Copy(uv3, other.uv3, index);
    Copy(uv4, other.uv4, index);
    Copy(normals, other.normals, index);
    Copy(tangents, other.tangents, index);
    Copy(colors, other.colors, index);
    Copy(boneWeights, other.boneWeights, index);
    return added;
}

void Vertices::AssignTo(MeshData& target) const
{
    target.Positions = verts.value_or(std::vector<Vector3>{});
    if (uv1)
        target.Uv = *uv1;
    if (uv2)
        target.Uv2 = *uv2;
    if (uv3)
        target.Uv3 = *uv3;
    if (normals)
        target.Normals = *normals;
    if (tangents)
        target.Tangents = *tangents;
    if (colors)
        target.Colors = *colors;
    if (boneWeights)
        target.BoneWeights = *boneWeights;
}

Handle<Mesh> GetSubmesh(const Mesh& mesh, int subMeshIndex)
{
    const MeshData& data = mesh.Data();
    if (subMeshIndex < 0 || subMeshIndex >= int(data.SubMeshes.size()))
        return {};
    const Vertices source(data);
    Vertices target;
    // Old index to new one, in order of first use: triangles 7, 9, 8, 8, 9, 4 become 0, 1, 2, 2,
    // 1, 3, with four vertices copied.
    std::map<int, int> renumbered;
    std::vector<int> triangles;
    for (const int index : data.SubMeshes[subMeshIndex]) {
        // The 0 is a placeholder, overwritten just below for a new vertex; for one met before, the
        // entry keeps its number.
        const auto [entry, isNew] = renumbered.try_emplace(index, 0);
        if (isNew)
            entry->second = target.Add(source, index);
        triangles.push_back(entry->second);
    }
    MeshData cut;
    target.AssignTo(cut);
    cut.SubMeshes = {std::move(triangles)};
    return NewThing<Mesh>(std::move(cut));
}

}
