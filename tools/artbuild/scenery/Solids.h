#pragma once

#include "engine/render/MeshData.h"

/// The shapes that furniture and buildings are made of. They have normals, and stand on the origin unless they say
/// otherwise.
namespace Art::Solids {

/// With a bevel its edges catch the light as if they were round: 44 triangles in place of 12.
MeshData Box(Vector3 size, float bevel = 0);
/// Turns a profile of (radius, height), given from the bottom up, round the y axis. Sharp corners stay sharp.
MeshData Lathe(std::span<const Vector2> profile, int sides, float sweep = 360);
/// Centred on the origin.
MeshData Ball(Vector3 size, int sides);
/// Open at both ends.
MeshData Tube(std::span<const Vector3> path, float radius, int sides);
/// An outline in x and y that can be seen whole from its middle, pushed out towards +z. Without depth it is one face.
MeshData Slab(std::span<const Vector2> outline, float depth);
/// A blade that leaves the origin towards +z at an angle above the horizon, and droops. It has two faces.
MeshData Leaf(float length, float width, float rise, float droop, int segments);
/// Pleated cloth that faces +z, drawn together towards -x at hip height by `gather`, from 0 to 1.
MeshData Curtain(Vector2 size, int pleats, float gather);

std::vector<Vector2> Oval(Vector2 size, int sides);
/// A rectangle with a round top.
std::vector<Vector2> Arch(Vector2 size, int sides);

/// Also right for placements that stretch or mirror.
MeshData Placed(MeshData mesh, const Matrix4& placement);

} // namespace Art::Solids
