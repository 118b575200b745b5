/*
 * Builds, joins, examines and stores triangle geometry as plain lists. The basic shapes are
 * generated here, and `Append` joins meshes by shifting indices and filling up channels that one
 * side lacks. The floor functions share one search for upward triangles at the lowest height, so
 * the test for a covered floor and the closing of its seams agree on which corners meet. `Encode`
 * and `Decode` walk the lists in the same order, and decoded data is validated before it is
 * returned.
 */
#include "engine/render/MeshData.h"

#include "engine/resources/BinaryForm.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr std::string_view Signature = "QMESH1";

/// Visits the lists that have an entry for each vertex.
template <class Data, class F> void ForEachChannel(Data& data, F visit)
{
    // This order is also the order in the file, for `Encode` and `Decode` both run through here.
    // Moving or adding a line changes the format.
    visit(data.Positions);
    visit(data.Normals);
    visit(data.Tangents);
    visit(data.Colors);
    visit(data.Uv);
    visit(data.Uv2);
    visit(data.Uv3);
    visit(data.BoneWeights);
}

/// A channel that only one of the two meshes has is filled up for the other.
template <class T>
void AppendChannel(std::vector<T>& own, std::size_t ownCount, const std::vector<T>& added, std::size_t addedCount,
                   T fill = {})
{
    if (own.empty() && added.empty())
        return;
    // Fills the gap before the new entries, and the last resize fills the one after them. Four
    // vertices without colours joined by four with them give four fills, then the four colours.
    own.resize(ownCount, fill);
    own.insert(own.end(), added.begin(), added.end());
    own.resize(ownCount + addedCount, fill);
}

}

MeshData MeshData::Quad()
{
    return {
        .Positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
        .Normals = std::vector(4, Vector3::Back),
        .Uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        .SubMeshes = {{0, 1, 2, 0, 2, 3}},
    };
}

MeshData MeshData::Cube()
{
    MeshData cube;
    // Each quad is first pushed half a unit back, then turned about the origin. The faces share no
    // vertices, so the cube has 24 and each face keeps its own flat normals.
    for (const Vector3 angles : {Vector3{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}})
        cube.Append(Quad(), Matrix4::Rotate(Quaternion::Euler(angles)) * Matrix4::Translate(Vector3::Back / 2));
    return cube;
}

MeshData MeshData::Sphere(int rings, int segments)
{
    // Starts with one empty sub-mesh, as the loop inserts into `SubMeshes[0]` without adding it.
    MeshData sphere{.SubMeshes = {{}}};
    for (int ring = 0; ring <= rings; ++ring) {
        // Both loops include their end: the last column repeats the place of the first so that its
        // u can be 1 instead of 0. The default 12 rings and 20 segments thus give 13 * 21 = 273
        // vertices.
        for (int segment = 0; segment <= segments; ++segment) {
            const Vector2 uv{float(segment) / segments, float(ring) / rings};
            const Vector3 normal = Quaternion::Euler(90 - 180 * uv.Y, -360 * uv.X, 0) * Vector3::Forward;
            const int corner = sphere.Positions.size();
            // The same column one ring on, which is not added yet. With 20 segments, corner 0 has
            // 21 above it and makes the triangles 0, 21, 22 and 0, 22, 1.
            const int above = corner + segments + 1;
            sphere.Positions.push_back(normal / 2);
            sphere.Normals.push_back(normal);
            sphere.Uv.push_back(uv);
            // The last ring and the last column have no neighbour beyond them, so they start no
            // triangles.
            if (ring < rings && segment < segments)
                sphere.SubMeshes[0].insert(sphere.SubMeshes[0].end(),
                                           {corner, above, above + 1, corner, above + 1, corner + 1});
        }
    }
    return sphere;
}

std::vector<int> MeshData::Triangles() const
{
    std::vector<int> all;
    for (const std::vector<int>& triangles : SubMeshes)
        all.insert(all.end(), triangles.begin(), triangles.end());
    return all;
}

std::size_t MeshData::TriangleCount() const
{
    std::size_t count = 0;
    for (const std::vector<int>& triangles : SubMeshes)
        count += triangles.size() / 3;
    return count;
}

Bounds MeshData::CalculateBounds() const
{
    if (Positions.empty())
        return {};
    Vector3 min = Positions.front();
    Vector3 max = min;
    for (const Vector3 position : Positions) {
        min = Vector3::Min(min, position);
        max = Vector3::Max(max, position);
    }
    return Bounds::FromMinMax(min, max);
}

namespace {

/// A corner seen from above, on the grid within which two corners of a floor are taken to meet.
using PlanPoint = std::pair<double, double>;

PlanPoint InPlan(Vector3 position)
{
    // Corners meet when they round to the same step in both x and z: 1.00001 and 1.00004 both
    // become 10000.
    return {std::round(position.X / MeshData::FloorRoughness), std::round(position.Z / MeshData::FloorRoughness)};
}

/// Twice the area of a triangle seen from above, with x to the right and z up: below 0 where it runs clockwise, as one
/// facing up does.
double TurnInPlan(Vector3 a, Vector3 b, Vector3 c)
{
    // For corners at (0, 0), (0, 1) and (1, 1) in x and z this is 0 * 1 - 1 * 1 = -1: clockwise,
    // with an area of a half. The casts keep the differences and products in double.
    return (double(b.X) - a.X) * (double(c.Z) - a.Z) - (double(b.Z) - a.Z) * (double(c.X) - a.X);
}

/// The corners of the triangles of a sub-mesh that face up at its lowest height, three a triangle, each with where it
/// is drawn: the corners that meet in plan, on the grid of `FloorRoughness`, at the position of the first met.
struct FloorCorners {
    float Lowest = 0;
    std::vector<std::pair<int, Vector3>> Corners;
};

// The sub-mesh must exist and hold at least one index, since the search for the lowest height
// starts from its first.
FloorCorners FindFloorCorners(const MeshData& mesh, std::size_t subMesh)
{
    const std::vector<int>& triangles = mesh.SubMeshes[subMesh];
    float lowest = mesh.Positions.at(triangles.front()).Y;
    // Looking up every index with `at` here, which throws when one is out of range, is what lets
    // the loop below use plain indexing.
    for (const int vertex : triangles)
        lowest = std::min(lowest, mesh.Positions.at(vertex).Y);
    // Corners laid at one height by different sums come out a rounding apart.
    const float flat = lowest + MeshData::FloorRoughness;

    FloorCorners found{.Lowest = lowest};
    std::map<PlanPoint, Vector3> met;
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
        const Vector3 a = mesh.Positions[triangles[first]];
        const Vector3 b = mesh.Positions[triangles[first + 1]];
        const Vector3 c = mesh.Positions[triangles[first + 2]];
        // One corner above the band rules out the whole triangle. The turn is 0 for a triangle
        // that is upright or has no area, and above 0 for one facing down.
        if (a.Y > flat || b.Y > flat || c.Y > flat || TurnInPlan(a, b, c) >= 0)
            continue;
        for (std::size_t corner = first; corner < first + 3; ++corner) {
            const Vector3 position = mesh.Positions[triangles[corner]];
            // `try_emplace` leaves an entry that is already there, so a later corner on the same
            // grid point takes the position of the first.
            found.Corners.emplace_back(triangles[corner], met.try_emplace(InPlan(position), position).first->second);
        }
    }
    return found;
}

}

// Two tests work together: the areas must add up to the rectangle around the corners, and each
// directed edge must be matched by its reverse or lie on the border. Area alone would let an
// overlap make up for a gap.
std::optional<CoveredFloor> MeshData::FindCoveredFloor(std::size_t subMesh) const
{
    // A rectangle takes at least two triangles, which is six indices. This also keeps an empty
    // list from the search below.
    if (subMesh >= SubMeshes.size() || SubMeshes[subMesh].size() < 6)
        return std::nullopt;

    // Edges are matched in plan, as two corners that meet may lie a rounding apart in height, far below a pixel.
    std::map<std::pair<PlanPoint, PlanPoint>, int> edges;
    double area = 0;
    const FloorCorners found = FindFloorCorners(*this, subMesh);
    CoveredFloor floor{
        .Low = found.Lowest, .High = found.Lowest, .Min = {INFINITY, INFINITY}, .Max = {-INFINITY, -INFINITY}};
    for (std::size_t first = 0; first < found.Corners.size(); first += 3) {
        const Vector3 a = found.Corners[first].second;
        const Vector3 b = found.Corners[first + 1].second;
        const Vector3 c = found.Corners[first + 2].second;
        // The turn is negative for the triangles found, so subtracting it makes the area grow.
        area -= TurnInPlan(a, b, c) / 2;
        for (const Vector3 corner : {a, b, c}) {
            floor.High = std::max(floor.High, corner.Y);
            floor.Min = Vector2::Min(floor.Min, {corner.X, corner.Z});
            floor.Max = Vector2::Max(floor.Max, {corner.X, corner.Z});
        }
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            ++edges[{InPlan(from), InPlan(to)}];
    }
    const double rectangle = (double(floor.Max.X) - floor.Min.X) * (double(floor.Max.Y) - floor.Min.Y);
    // Without any corners the limits are still infinite and the rectangle comes out as infinity,
    // which is above 0, so the empty case needs its own test. The area may be off by a millionth:
    // 0.0001 for a floor of 10 by 10.
    if (edges.empty() || !(rectangle > 0) || std::abs(area - rectangle) > rectangle * 1e-6)
        return std::nullopt;
    const PlanPoint min = InPlan({floor.Min.X, 0, floor.Min.Y});
    const PlanPoint max = InPlan({floor.Max.X, 0, floor.Max.Y});
    const auto onBorder = [&](const PlanPoint& from, const PlanPoint& to) {
        // Both ends must lie on the same side. An edge from one side across to another is not on
        // the border.
        return (from.first == to.first && (from.first == min.first || from.first == max.first)) ||
               (from.second == to.second && (from.second == min.second || from.second == max.second));
    };
    // Each edge within the floor has the triangle beyond it the other way round, corner on corner.
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        const int opposite = back == edges.end() ? 0 : back->second;
        // In a square of two triangles the diagonal occurs once each way and the four sides once
        // with no reverse, so it passes. A count of 2 means two triangles on the same side of an
        // edge. A long edge against two shorter ones finds no reverse and fails.
        if (count != 1 || (opposite != 1 && !(opposite == 0 && onBorder(edge.first, edge.second))))
            return std::nullopt;
    }
    return floor;
}

void MeshData::CloseFloorSeams(std::size_t subMesh, std::vector<Vector3>& positions) const
{
    // `positions` needs an entry for each vertex that the floor uses. The other entries stay as
    // they are.
    for (const auto& [vertex, position] : FindFloorCorners(*this, subMesh).Corners)
        positions[vertex] = position;
}

std::vector<TriangleRun> MeshData::SplitIntoRuns(std::size_t subMesh, std::span<const Vector3> positions,
                                                 float size) const
{
    std::vector<TriangleRun> runs;
    const std::vector<int>& triangles = SubMeshes.at(subMesh);
    for (std::size_t first = 0; first + 2 < triangles.size(); first += 3) {
        Vector3 min = positions[triangles[first]];
        Vector3 max = min;
        for (std::size_t corner = first + 1; corner < first + 3; ++corner) {
            min = Vector3::Min(min, positions[triangles[corner]]);
            max = Vector3::Max(max, positions[triangles[corner]]);
        }
        // Only the last run is tried, so runs stay consecutive and in order. With a size of 10,
        // triangles spanning 0 to 4, 4 to 8 and 8 to 12 in x give a run of 6 indices from 0, then
        // one from 6, as all three would be 12 wide.
        if (!runs.empty()) {
            TriangleRun& last = runs.back();
            const Vector3 joined = Vector3::Max(last.Max, max) - Vector3::Min(last.Min, min);
            if (joined.X <= size && joined.Y <= size && joined.Z <= size) {
                last.Count += 3;
                last.Min = Vector3::Min(last.Min, min);
                last.Max = Vector3::Max(last.Max, max);
                continue;
            }
        }
        runs.push_back({int(first), 3, min, max});
    }
    return runs;
}

void MeshData::RecalculateNormals()
{
    std::vector<Vector3> sums(Positions.size());
    const std::vector<int> triangles = Triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 first = Positions.at(triangles[i]);
        // Left at its full length, which is twice the triangle's area, so larger triangles weigh
        // more in the smoothed normal.
        const Vector3 face =
            Vector3::Cross(Positions.at(triangles[i + 1]) - first, Positions.at(triangles[i + 2]) - first);
        for (std::size_t corner = i; corner < i + 3; ++corner)
            sums[triangles[corner]] += face;
    }
    for (Vector3& sum : sums)
        if (const float length = sum.Magnitude(); length > 0)
            sum /= length;
    Normals = std::move(sums);
}

void MeshData::Append(const MeshData& other, const Matrix4& placement, std::size_t subMesh)
{
    // Taken before any position is added: the channels are filled up to this count, and the new
    // indices are shifted by it.
    const std::size_t first = Positions.size();
    const std::size_t count = other.Positions.size();
    std::vector<Vector3> normals = other.Normals;
    // The inverse transpose keeps normals upright on their surface under uneven scale. Doubling x
    // turns the direction (1, 1, 0) into (0.5, 1, 0), where the placement itself would give (2, 1,
    // 0).
    const Matrix4 forNormals = placement.Inverse().Transposed();
    for (Vector3& normal : normals)
        normal = forNormals.MultiplyVector(normal).Normalized();
    for (const Vector3 position : other.Positions)
        Positions.push_back(placement.MultiplyPoint3x4(position));
    AppendChannel(Normals, first, normals, count, Vector3::Up);
    AppendChannel(Colors, first, other.Colors, count, Color::White);
    AppendChannel(Uv, first, other.Uv, count);
    AppendChannel(Uv2, first, other.Uv2, count);
    AppendChannel(Uv3, first, other.Uv3, count);
    // The other mesh's tangents and weights are left out, but where this mesh has such a channel
    // it still grows by empty entries, or `Validate` would refuse its length.
    AppendChannel(Tangents, first, {}, count);
    AppendChannel(BoneWeights, first, {}, count);

    std::vector<int> triangles = other.Triangles();
    // A mirroring placement turns each triangle's front to the back. Reversing the whole list
    // turns them round again: 0, 1, 2, 3, 4, 5 becomes 5, 4, 3, 2, 1, 0, still in whole triangles
    // but in the opposite order.
    if (placement.Determinant() < 0)
        std::ranges::reverse(triangles);
    SubMeshes.resize(std::max(SubMeshes.size(), subMesh + 1));
    // Appending a second quad to a first shifts its 0, 1, 2 to 4, 5, 6.
    for (const int index : triangles)
        SubMeshes[subMesh].push_back(first + index);
}

void MeshData::Validate() const
{
    ForEachChannel(*this, [&](const auto& channel) {
        if (!channel.empty() && channel.size() != Positions.size())
            throw FormatError("A channel has {} entries for {} vertices", channel.size(), Positions.size());
    });
    for (const std::vector<int>& triangles : SubMeshes) {
        if (triangles.size() % 3 != 0)
            throw FormatError("{} corners do not make whole triangles", triangles.size());
        for (const int index : triangles)
            if (std::size_t(index) >= Positions.size())
                throw FormatError("A triangle names vertex {} of {}", index, Positions.size());
    }
}

Bytes MeshData::Encode() const
{
    BinaryFormWriter writer(Signature);
    ForEachChannel(*this, [&](const auto& channel) { writer.WriteList(channel); });
    writer.WriteList(BindPoses);
    // The count goes ahead of the lists because `Decode` needs it to know how many to read.
    writer.WriteCount(SubMeshes.size());
    for (const std::vector<int>& triangles : SubMeshes)
        writer.WriteList(triangles);
    return writer.Finish();
}

MeshData MeshData::Decode(ByteSpan file)
{
    BinaryFormReader reader(file, Signature);
    MeshData data;
    ForEachChannel(data, [&](auto& channel) { reader.ReadList(channel); });
    reader.ReadList(data.BindPoses);
    for (std::size_t left = reader.ReadCount(); left > 0; --left)
        reader.ReadList(data.SubMeshes.emplace_back());
    // Lists that read well can still disagree with each other, such as an index beyond the
    // positions, so they are checked together before anyone uses them.
    data.Validate();
    return data;
}
