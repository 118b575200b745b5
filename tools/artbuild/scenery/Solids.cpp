/*
 * Generates the meshes of simple solids and sheets from a few sizes. Shapes are laid down through
 * a Builder: vertices with their normals first, then triangles by index, whose winding the Builder
 * reads off the normals. Where a surface has a crease its vertices are added more than once with
 * different normals, and Smoothed decides which corners of a profile or outline count as creases.
 * Oval and Arch only make outlines for Slab, and Placed moves a finished mesh together with its
 * normals.
 */
#include "artbuild/scenery/Solids.h"

#include "engine/math/Quaternion.h"

namespace Art::Solids {
namespace {

// The cosine of about 57 degrees. The 45 degree turns of an octagon (0.71) are smoothed, while a
// right angle (0) stays sharp.
constexpr float CreaseCosine = 0.55f;

Vector2 Direction(float degrees)
{
    return {std::cos(degrees * Math::DegToRad), std::sin(degrees * Math::DegToRad)};
}

/// Winds every triangle so that it faces the way of its normals, and drops those without area.
class Builder {
public:
    Builder() { _mesh.SubMeshes.resize(1); }

    int Count() const { return int(_mesh.Positions.size()); }

    int Add(Vector3 position, Vector3 normal, float shade = 1)
    {
        _mesh.Positions.push_back(position);
        _mesh.Normals.push_back(normal.Normalized());
        _mesh.Colors.push_back({shade, shade, shade});
        return Count() - 1;
    }

    // The corners may come in either order, but their vertices must have been added already,
    // because their normals decide which side faces out.
    void Triangle(int a, int b, int c)
    {
        const auto& at = _mesh.Positions;
        const Vector3 face = Vector3::Cross(at[b] - at[a], at[c] - at[a]);
        // Grids rely on this where a row shrinks to a point, and Box where it has no bevel.
        if (Vector3::Dot(face, face) < 1e-16f)
            return;
        if (Vector3::Dot(face, _mesh.Normals[a] + _mesh.Normals[b] + _mesh.Normals[c]) < 0)
            std::swap(b, c);
        _mesh.SubMeshes[0].insert(_mesh.SubMeshes[0].end(), {a, b, c});
    }

    void Quad(int a, int b, int c, int d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// Joins the rows that were added last.
    void Grid(int rows, int columns)
    {
        // Counts back from the newest vertex, so the rows have to be added one after another, with
        // nothing else after them.
        const int first = Count() - rows * columns;
        for (int row = 0; row + 1 < rows; ++row)
            for (int column = 0; column + 1 < columns; ++column) {
                const int corner = first + row * columns + column;
                Quad(corner, corner + 1, corner + columns + 1, corner + columns);
            }
    }

    MeshData Finish() { return std::move(_mesh); }

private:
    MeshData _mesh;
};

/// The normal at one end of a segment: shared with its neighbour there, unless they meet at a crease.
Vector2 Smoothed(Vector2 own, Vector2 neighbour)
{
    return Vector2::Dot(own, neighbour) > CreaseCosine ? (own + neighbour).Normalized() : own;
}

// Turns the direction of travel a quarter to the right: going up, (0, 1), gives (1, 0). For a
// profile given from the bottom up, that is away from the axis.
Vector2 RightOf(Vector2 from, Vector2 to)
{
    return Vector2{to.Y - from.Y, from.X - to.X}.Normalized();
}

} // namespace

MeshData Box(Vector3 size, float bevel)
{
    const Vector3 half = size / 2;
    // A bevel larger than half a side would push opposite faces past each other.
    bevel = std::min({bevel, half.X, half.Y, half.Z});
    Builder box;
    // Each corner has a vertex on each of its three faces. The bits of a corner's number are its sides.
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 sign{corner & 1 ? 1.f : -1.f, corner & 2 ? 1.f : -1.f, corner & 4 ? 1.f : -1.f};
            Vector3 position, normal;
            normal[axis] = sign[axis];
            // The vertex keeps its full distance along the axis of its own face, and moves in by
            // the bevel along the other two.
            for (int i = 0; i < 3; ++i)
                position[i] = sign[i] * (half[i] - (i == axis ? 0 : bevel));
            box.Add(position + Vector3::Up * half.Y, normal);
        }
    // Vertex corner * 3 + axis belongs to the face across that axis. With a bevel this gives 8
    // triangles at the corners, 24 along the edges and 12 on the faces; without one the first two
    // kinds have no area and vanish.
    for (int corner = 0; corner < 8; ++corner) {
        box.Triangle(corner * 3, corner * 3 + 1, corner * 3 + 2);
        for (int axis = 0; axis < 3; ++axis) {
            const int second = (axis + 1) % 3, third = (axis + 2) % 3, along = corner | 1 << axis;
            const int u = 1 << second, v = 1 << third;
            // An edge is met from both its corners, but filled only from the one whose bit for
            // this axis is clear.
            if (along != corner)
                box.Quad(corner * 3 + second, along * 3 + second, along * 3 + third, corner * 3 + third);
            // Likewise only the corner with both other bits clear draws a face. The bit of the
            // axis itself tells the two opposite faces apart.
            if (!(corner & (u | v)))
                box.Quad(corner * 3 + axis, (corner | u) * 3 + axis, (corner | u | v) * 3 + axis,
                         (corner | v) * 3 + axis);
        }
    }
    return box.Finish();
}

MeshData Lathe(std::span<const Vector2> profile, int sides, float sweep)
{
    Builder lathe;
    const int segments = int(profile.size()) - 1;
    const auto normalOf = [&](int segment) {
        // Past either end of the profile the segment is its own neighbour, so its normal is left
        // as it is there.
        segment = std::clamp(segment, 0, segments - 1);
        return RightOf(profile[segment], profile[segment + 1]);
    };
    for (int segment = 0; segment < segments; ++segment) {
        for (const int end : {0, 1}) {
            const Vector2 point = profile[segment + end];
            const Vector2 normal = Smoothed(normalOf(segment), normalOf(segment + 2 * end - 1));
            for (int side = 0; side <= sides; ++side) {
                // The sweep is centred on +z: 180 runs from +x through +z to -x. After a full turn
                // the last column lies on the first.
                const Vector2 out = Direction(90 + sweep * (float(side) / sides - 0.5f));
                lathe.Add({out.X * point.X, point.Y, out.Y * point.X}, {out.X * normal.X, normal.Y, out.Y * normal.X});
            }
        }
        lathe.Grid(2, sides + 1);
    }
    return lathe.Finish();
}

MeshData Ball(Vector3 size, int sides)
{
    const int rings = std::max((sides + 1) / 2, 2);
    Builder ball;
    for (int ring = 0; ring <= rings; ++ring)
        for (int side = 0; side <= sides; ++side) {
            const Vector2 up = Direction(180.0f * ring / rings - 90), out = Direction(360.0f * side / sides);
            const Vector3 normal{out.X * up.X, up.Y, out.Y * up.X};
            ball.Add(normal / 2, normal);
        }
    ball.Grid(rings + 1, sides + 1);
    // A ball of diameter 1 is stretched to its size here, since Placed also corrects the normals
    // for uneven sizes.
    return Placed(ball.Finish(), Matrix4::Scale(size));
}

MeshData Tube(std::span<const Vector3> path, float radius, int sides)
{
    Builder tube;
    const int last = int(path.size()) - 1;
    Vector3 across{0.31f, 0.13f, 0.94f};
    for (int i = 0; i <= last; ++i) {
        // The mean of the directions into and out of the point, so that the ring halves the bend.
        const Vector3 along =
            ((path[i] - path[std::max(i - 1, 0)]).Normalized() + (path[std::min(i + 1, last)] - path[i]).Normalized())
                .Normalized();
        // Takes over the direction of the ring before and removes what points along the path.
        // Starting afresh at each point could twist the tube.
        across = (across - along * Vector3::Dot(across, along)).Normalized();
        for (int side = 0; side <= sides; ++side) {
            const Vector3 normal = Quaternion::AngleAxis(360.0f * side / sides, along) * across;
            tube.Add(path[i] + normal * radius, normal);
        }
    }
    tube.Grid(last + 1, sides + 1);
    return tube.Finish();
}

MeshData Slab(std::span<const Vector2> outline, float depth)
{
    const int count = int(outline.size());
    Vector2 middle;
    for (const Vector2 point : outline)
        middle = middle + point / float(count);
    // Wraps round, because the neighbours of the edges run from -1 to count.
    const auto at = [&](int index) { return outline[(index + count) % count]; };

    Builder slab;
    const auto addFace = [&](float z, float facing) {
        const int centre = slab.Add({middle.X, middle.Y, z}, {0, 0, facing});
        for (const Vector2 point : outline)
            slab.Add({point.X, point.Y, z}, {0, 0, facing});
        // Four corners need just two triangles; the centre vertex then stays unused.
        if (count == 4)
            return slab.Quad(centre + 1, centre + 2, centre + 3, centre + 4);
        for (int i = 0; i < count; ++i)
            slab.Triangle(centre, centre + 1 + i, centre + 1 + (i + 1) % count);
    };
    addFace(depth, 1);
    if (depth == 0)
        return slab.Finish();

    addFace(0, -1);
    const auto normalOf = [&](int edge) {
        // Turned away from the middle, so the outline may run either way round.
        const Vector2 normal = RightOf(at(edge), at(edge + 1));
        return Vector2::Dot(normal, at(edge) - middle) < 0 ? normal * -1 : normal;
    };
    for (int edge = 0; edge < count; ++edge) {
        for (const int end : {0, 1}) {
            const Vector2 point = at(edge + end), normal = Smoothed(normalOf(edge), normalOf(edge + 2 * end - 1));
            for (const float z : {0.0f, depth})
                slab.Add({point.X, point.Y, z}, {normal.X, normal.Y, 0});
        }
        slab.Grid(2, 2);
    }
    return slab.Finish();
}

MeshData Leaf(float length, float width, float rise, float droop, int segments)
{
    Builder leaf;
    for (const float face : {1.0f, -1.0f}) {
        Vector3 spine;
        for (int i = 0; i <= segments; ++i) {
            const float t = float(i) / segments;
            // The angle falls with the square of t: a rise of 60 and a droop of 70 give 60 degrees
            // at the base, 42.5 halfway and -10 at the tip.
            const Vector2 along = Direction(rise - droop * t * t);
            // Narrow at the base, widest at about two thirds of the length, and exactly a point at
            // the tip.
            const float half = i == segments ? 0 : width / 2 * std::sin(Math::Pi * t * std::sqrt(t) * 0.9f + 0.08f);
            const Vector3 up{0, along.X, -along.Y};
            for (const float side : {-1.0f, 1.0f})
                leaf.Add(spine + Vector3::Right * (side * half), (up + Vector3::Right * (side * 0.5f)) * face,
                         0.72f + 0.28f * t + 0.05f * side);
            spine += Vector3{0, along.Y, along.X} * (length / segments);
        }
        leaf.Grid(segments + 1, 2);
    }
    return leaf.Finish();
}

MeshData Curtain(Vector2 size, int pleats, float gather)
{
    const std::vector<Vector2> rows = gather > 0 // of (height, share of the gathering)
                                          ? std::vector<Vector2>{{0, 0.8f}, {0.42f, 1}, {0.62f, 0.4f}, {1, 0}}
                                          : std::vector<Vector2>{{0, 0}, {1, 0}};
    Builder curtain;
    // The odd columns are ridges, so both hems are furrows: 5 pleats give 11 columns. There must
    // be at least one pleat, as columns - 1 is a divisor below.
    const int columns = pleats * 2 + 1;
    for (const Vector2 row : rows)
        for (int column = 0; column < columns; ++column) {
            // Draws the row in towards its -x edge: with a gather of 0.5, the row at 0.42 of the
            // height takes up only the -x half of the width.
            const float across = float(column) / (columns - 1) * (1 - gather * row.Y);
            const bool isRidge = column % 2;
            curtain.Add({(across - 0.5f) * size.X, row.X * size.Y, isRidge ? 0.045f : -0.045f}, Vector3::Forward,
                        isRidge ? 1.08f : 0.76f);
        }
    curtain.Grid(int(rows.size()), columns);
    return curtain.Finish();
}

// Centred on the origin, unlike Arch, which stands on it. The first point is not repeated at the
// end.
std::vector<Vector2> Oval(Vector2 size, int sides)
{
    std::vector<Vector2> outline;
    for (int side = 0; side < sides; ++side) {
        const Vector2 out = Direction(360.0f * side / sides);
        outline.push_back({out.X * size.X / 2, out.Y * size.Y / 2});
    }
    return outline;
}

std::vector<Vector2> Arch(Vector2 size, int sides)
{
    const float radius = size.X / 2;
    std::vector<Vector2> outline = {{-radius, 0}, {radius, 0}};
    // The arc runs from right to left, so the outline goes on counterclockwise. A size of 2 by 3
    // has radius 1, the arc's centre at height 2 and its top at 3.
    for (int side = 0; side <= sides; ++side)
        outline.push_back(Direction(180.0f * side / sides) * radius + Vector2{0, size.Y - radius});
    return outline;
}

MeshData Placed(MeshData mesh, const Matrix4& placement)
{
    // The inverse transposed keeps normals square to a surface that is stretched unevenly, where
    // the placement itself would tilt them.
    const Matrix4 forNormals = placement.Inverse().Transposed();
    for (Vector3& position : mesh.Positions)
        position = placement.MultiplyPoint3x4(position);
    for (Vector3& normal : mesh.Normals)
        normal = forNormals.MultiplyVector(normal).Normalized();
    // Mirroring turns triangles inside out. Reversing the whole list turns them back: 0 1 2 3 4 5
    // becomes 5 4 3 2 1 0.
    if (placement.Determinant() < 0)
        for (auto& triangles : mesh.SubMeshes)
            std::ranges::reverse(triangles);
    return mesh;
}

} // namespace Art::Solids
