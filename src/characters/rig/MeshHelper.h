#pragma once

#include "engine/render/MeshData.h"

/// Operations on triangle meshes. An index or channel that does not fit throws, and leaves the mesh as it was.
/// Vertices whose positions agree to five decimals count as one for normals; for neighbours, those whose coordinates
/// are approximately equal (within a millionth of the larger) do.
namespace Vessa::Vorn::MeshHelper {

/// Cuts every edge into `level` parts, or into the next number that is made of twos and threes.
void Subdivide(MeshData& mesh, int level);
/// These leave one sub-mesh and no tangents; a new vertex takes the bone weights of its nearest corner.
void Subdivide4(MeshData& mesh);
void Subdivide9(MeshData& mesh);

void CalculateMeshTangents(MeshData& mesh);
/// From the first sub-mesh, smoothing between faces that differ by at most `angle` degrees.
void RecalculateNormals(MeshData& mesh, float angle);

bool ApproximatelyEqual(float a, float b);
bool ApproximatelyEqual(Vector3 a, Vector3 b);
/// Whether some position of the list is approximately `vertex`.
bool IsVertexExist(const std::vector<Vector3>& adjacent, Vector3 vertex);
/// The other two corners of each triangle of every vertex at `vertex`, as often as they come.
std::vector<Vector3> FindAdjacentNeighbors(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                                           Vector3 vertex);
/// The same triangles, one vertex for each position among their corners, the first met.
std::vector<int> FindAdjacentNeighborIndexes(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                                             Vector3 vertex);

/// Moves each vertex to the mean of its neighbours, each counted as often as a triangle brings it.
std::vector<Vector3> LaplacianFilter(const std::vector<Vector3>& positions, const std::vector<int>& triangles);
/// The same, pushed back towards `reference` and `positions` so that the shape does not shrink.
std::vector<Vector3> HcFilter(const std::vector<Vector3>& positions, const std::vector<Vector3>& reference,
                              const std::vector<int>& triangles, float alpha, float beta);

}
