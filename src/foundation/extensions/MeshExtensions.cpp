/*
 * Each function writes over one list of the mesh's data through Edit, so a repeated call builds on
 * the result of the last.
 */
#include "foundation/extensions/MeshExtensions.h"

#include "engine/render/Mesh.h"
#include "runtime/Random.h"

namespace VantorExtensions::MeshExtensions {

void Scale(const Handle<Mesh>& mesh, Vector3 factors)
{
    for (Vector3& position : mesh->Edit().Positions)
        position = Vector3::Scale(position, factors);
}

void Deform(const Handle<Mesh>& mesh, float scale)
{
    MeshData& data = mesh->Edit();
    // Positions and normals pair up by index; at() insists on a normal for each position.
    for (size_t vertex = 0; vertex < data.Positions.size(); ++vertex)
        data.Positions[vertex] += data.Normals.at(vertex) * (Random::Shared().NextFloat() * scale);
}

void FlipNormals(const Handle<Mesh>& mesh)
{
    for (Vector3& normal : mesh->Edit().Normals)
        normal = -normal;
}

}
