#pragma once

#include "engine/render/MeshData.h"

/// Operations on triangle meshes. An index or channel that does not fit throws, and leaves the mesh as it was.
/// Vertices whose positions agree to five decimals count as one where normals and neighbours are concerned.
namespace Vessa::Vorn::MeshHelper {

/// Cuts every edge into `level` parts, or into the next number that is made of twos and threes.
void Subdivide(MeshData& mesh, int level);
/// These leave one sub-mesh and no tangents; a new vertex takes the bone weights of its nearest corner.
void Subdivide4(MeshData& mesh);
void Subdivide9(MeshData& mesh);

void CalculateMeshTangents(MeshData& mesh);
/// From the first sub-mesh, smoothing between faces that differ by at most `angle` degrees.
void RecalculateNormals(MeshData& mesh, float angle);

/// Moves each vertex to the mean of its neighbours.
std::vector<Vector3> LaplacianFilter(const std::vector<Vector3>& positions, const std::vector<int>& triangles);
/// The same, pushed back towards `reference` and `positions` so that the shape does not shrink.
std::vector<Vector3> HcFilter(const std::vector<Vector3>& positions, const std::vector<Vector3>& reference,
                              const std::vector<int>& triangles, float alpha, float beta);

}
