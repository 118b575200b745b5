#pragma once

#include "engine/math/Vector3.h"
#include "runtime/Handle.h"

class Mesh;

/// These change the mesh in place, for everyone who shares it.
namespace VantorExtensions::MeshExtensions {

void Scale(const Handle<Mesh>& mesh, Vector3 factors);
/// Moves each vertex along its normal by a random distance of up to `scale`.
void Deform(const Handle<Mesh>& mesh, float scale);
/// The triangles keep their winding.
void FlipNormals(const Handle<Mesh>& mesh);

}
