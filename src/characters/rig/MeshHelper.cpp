/*
 * Cuts triangles finer, rebuilds normals and tangents, and smooths positions. The two cutting
 * functions share a helper that appends vertices and remembers those on edges, so that
 * neighbouring triangles use the same ones; the general function chains the two. Normals group
 * vertices by rounded position and the filters find neighbours by approximate position, so
 * vertices doubled along a seam act together. The filters return new positions without touching a
 * mesh, so normals, and then tangents, have to be calculated again afterwards.
 */
#include "characters/rig/MeshHelper.h"

#include "assets/plix/MeshBlock.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace Vessa::Vorn::MeshHelper {

namespace {

// Adds the vertices of one round of cutting to the mesh that it refers to. Use either `Middle` or
// `Third` on one object: both file their results under a pair of corners, so a mix could return a
// midpoint where a third was asked for.
class Subdivision {
public:
    explicit Subdivision(MeshData& mesh) : _mesh(mesh)
    {
        mesh.Validate();
        mesh.Tangents.clear();
    }

    // Appends one vertex at the mean of the corners and returns its index. A corner named twice
    // weighs twice; bone weights are not averaged but taken from the first corner.
    int Between(std::initializer_list<int> corners)
    {
        AddMean(_mesh.Positions, corners);
        AddMean(_mesh.Normals, corners);
        AddMean(_mesh.Colors, corners);
        for (std::vector<Vector2>* channel : {&_mesh.Uv, &_mesh.Uv2, &_mesh.Uv3})
            AddMean(*channel, corners);
        if (!_mesh.Normals.empty())
            _mesh.Normals.back() = _mesh.Normals.back().Normalized();
        if (!_mesh.BoneWeights.empty())
            _mesh.BoneWeights.push_back(_mesh.BoneWeights[*corners.begin()]);
        return _mesh.Positions.size() - 1;
    }

    // Sorted, so that the triangle across the edge, which names the corners the other way round,
    // finds the same vertex.
    int Middle(int a, int b) { return Shared(std::minmax(a, b), {a, b}); }
    // Not sorted, as an edge has two such points. `from` counts twice: between 0 and 9 this gives
    // (0 + 9 + 0) / 3 = 3.
    int Third(int from, int towards) { return Shared({from, towards}, {from, towards, from}); }

private:
    template <class T> static void AddMean(std::vector<T>& channel, std::initializer_list<int> corners)
    {
        if (channel.empty())
            return;
        T sum = channel[*corners.begin()] * 0;
        for (const int corner : corners)
            sum = sum + channel[corner];
        channel.push_back(sum / corners.size());
    }

    int Shared(std::pair<int, int> edge, std::initializer_list<int> corners)
    {
        const auto [entry, isNew] = _onEdges.try_emplace(edge);
        if (isNew)
            entry->second = Between(corners);
        return entry->second;
    }

    MeshData& _mesh;
    std::map<std::pair<int, int>, int> _onEdges;
};

/// For each vertex, the first one at its position.
std::vector<int> Weld(const std::vector<Vector3>& positions)
{
    // 0.123456 and 0.123461 both become 12346 and so count as one position.
    const auto rounded = [](float coordinate) { return RoundToEven<std::int64_t>(coordinate * 100000); };
    std::map<std::array<std::int64_t, 3>, int> firsts;
    std::vector<int> welded;
    for (const Vector3 position : positions)
        welded.push_back(
            firsts.try_emplace({rounded(position.X), rounded(position.Y), rounded(position.Z)}, welded.size())
                .first->second);
    return welded;
}

Vector3 Mean(const std::vector<Vector3>& values)
{
    Vector3 sum;
    for (const Vector3 value : values)
        sum += value;
    return values.empty() ? sum : sum / values.size();
}

/// Finds the triangles around a position quickly: the vertices by x, and the triangles of each vertex in order.
class Neighbourhood {
public:
    // Keeps references to both lists, which must outlive it unchanged. An index outside the
    // positions throws here, before any lookup.
    Neighbourhood(const std::vector<Vector3>& positions, const std::vector<int>& triangles)
        : _positions(positions), _triangles(triangles), _trianglesOf(positions.size())
    {
        for (std::size_t corner = 0; corner < triangles.size(); ++corner) {
            std::vector<int>& of = _trianglesOf.at(triangles[corner]);
            const int triangle = static_cast<int>(corner / 3);
            if (of.empty() || of.back() != triangle)
                of.push_back(triangle);
        }
        _byX.resize(positions.size());
        std::iota(_byX.begin(), _byX.end(), 0);
        std::ranges::stable_sort(_byX, {}, [&](int index) { return positions[index].X; });
    }

    /// The positions, or the vertices, next to every vertex at `vertex`, by the triangles that they share with it.
    std::vector<Vector3> Positions(Vector3 vertex) const
    {
        std::vector<Vector3> found;
        Walk(vertex, [&](int first, int second) {
            found.push_back(_positions[first]);
            found.push_back(_positions[second]);
        });
        return found;
    }

    std::vector<int> Indexes(Vector3 vertex) const
    {
        std::vector<int> found;
        std::vector<Vector3> seen;
        Walk(vertex, [&](int first, int second) {
            for (const int index : {first, second})
                if (!IsVertexExist(seen, _positions[index])) {
                    seen.push_back(_positions[index]);
                    found.push_back(index);
                }
        });
        return found;
    }

private:
    /// For each vertex at the position, in their order, each triangle of it not yet taken, in triangle order: its other
    /// two corners.
    template <class Found> void Walk(Vector3 vertex, Found found) const
    {
        std::vector<int> taken;
        for (const int index : At(vertex)) {
            for (const int triangle : _trianglesOf[index]) {
                // A triangle with two corners at this position is listed under both vertices but
                // must be reported once.
                if (std::ranges::find(taken, triangle) != taken.end())
                    continue;
                taken.push_back(triangle);
                const int* corners = &_triangles[static_cast<std::size_t>(triangle) * 3];
                int at = 0;
                for (int corner = 0; corner < 3; ++corner)
                    if (corners[corner] == index)
                        at = corner;
                if (at == 0)
                    found(corners[1], corners[2]);
                else if (at == 1)
                    found(corners[0], corners[2]);
                else
                    found(corners[0], corners[1]);
            }
        }
    }

    /// The vertices whose positions are approximately `vertex`, in index order.
    std::vector<int> At(Vector3 vertex) const
    {
        // The window must not be narrower than `ApproximatelyEqual`, whose tolerance follows the
        // larger value: hence slightly more than a millionth, and a tiny constant for x = 0. The
        // full test below removes the surplus.
        const float reach = 1.000002e-6f * std::abs(vertex.X) + 1e-43f;
        const auto first =
            std::ranges::lower_bound(_byX, vertex.X - reach, {}, [&](int index) { return _positions[index].X; });
        std::vector<int> at;
        for (auto each = first; each != _byX.end() && _positions[*each].X <= vertex.X + reach; ++each)
            if (ApproximatelyEqual(_positions[*each], vertex))
                at.push_back(*each);
        // Back from x order to index order, which decides the vertex that `Indexes` meets first.
        std::ranges::sort(at);
        return at;
    }

    const std::vector<Vector3>& _positions;
    const std::vector<int>& _triangles;
    std::vector<std::vector<int>> _trianglesOf;
    std::vector<int> _byX;
};

}

// Takes out factors of three, then of two, and raises any rest by one to go on. Level 5 becomes 6,
// done as one round of nine and one of four: 36 triangles for each old one. A level of 1 or less
// changes nothing.
void Subdivide(MeshData& mesh, int level)
{
    while (level > 1) {
        for (; level % 3 == 0; level /= 3)
            Subdivide9(mesh);
        for (; level % 2 == 0; level /= 2)
            Subdivide4(mesh);
        if (level > 3)
            ++level;
    }
}

// Three triangles at the corners and one in the middle, each listed in the old winding so that it
// faces the same way.
void Subdivide4(MeshData& mesh)
{
    Subdivision cut(mesh);
    const std::vector<int> old = mesh.Triangles();
    std::vector<int> triangles;
    for (std::size_t i = 0; i < old.size(); i += 3) {
        const int p = old[i], q = old[i + 1], r = old[i + 2];
        const int a = cut.Middle(p, q), b = cut.Middle(q, r), c = cut.Middle(r, p);
        triangles.insert(triangles.end(), {p, a, c, q, b, a, r, c, b, a, b, c});
    }
    mesh.SubMeshes = {std::move(triangles)};
}

// Each edge gets two points, numbered in walking direction, which make three corner triangles and
// six around the centre `d`. No other triangle shares `d`, so it bypasses the edge map.
void Subdivide9(MeshData& mesh)
{
    Subdivision cut(mesh);
    const std::vector<int> old = mesh.Triangles();
    std::vector<int> triangles;
    for (std::size_t i = 0; i < old.size(); i += 3) {
        const int p = old[i], q = old[i + 1], r = old[i + 2];
        const int a0 = cut.Third(p, q), a1 = cut.Third(q, p), b0 = cut.Third(q, r), b1 = cut.Third(r, q),
                  c0 = cut.Third(r, p), c1 = cut.Third(p, r);
        const int d = cut.Between({p, q, r});
        triangles.insert(triangles.end(), {p,  a0, c1, q,  b0, a1, r,  c0, b1, d,  a0, a1, d, b0,
                                           b1, d,  c0, c1, d,  c1, a0, d,  a1, b0, d,  b1, c0});
    }
    mesh.SubMeshes = {std::move(triangles)};
}

void CalculateMeshTangents(MeshData& mesh)
{
    mesh.Tangents = Plix::MeshBlock::CalculateMeshTangents(mesh.Positions, mesh.Triangles(), mesh.Normals, mesh.Uv);
}

// Gives each corner the sum of the face directions at its position that are close enough to its
// own. With 60 degrees, faces that bend by 45 blend, while a cube's edges stay sharp if its sides
// have separate vertices; faces that share a vertex always blend.
void RecalculateNormals(MeshData& mesh, float angle)
{
    const std::vector<int>& triangles = mesh.SubMeshes.at(0);
    const std::vector<int> welded = Weld(mesh.Positions);
    std::vector<Vector3> faces;
    std::vector<std::vector<std::size_t>> cornersAt(welded.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 first = mesh.Positions.at(triangles[i]);
        const Vector3 face =
            Vector3::Cross(mesh.Positions.at(triangles[i + 1]) - first, mesh.Positions.at(triangles[i + 2]) - first);
        faces.push_back(face.SqrMagnitude() > 0 ? face / face.Magnitude() : face);
        for (std::size_t corner = i; corner < i + 3; ++corner)
            cornersAt[welded[triangles[corner]]].push_back(corner);
    }

    // Every index used below has passed `at` by now, so a bad one throws before the old normals
    // are lost.
    mesh.Normals.assign(welded.size(), {});
    for (const std::vector<std::size_t>& corners : cornersAt) {
        for (const std::size_t corner : corners) {
            Vector3 sum;
            for (const std::size_t other : corners) {
                // Rounding can carry the product of two unit vectors past 1, where acos gives NaN
                // and the comparison would fail.
                const float cosine =
                    Math::Clamp(Vector3::Dot(faces[corner / 3], faces[other / 3]), -0.99999f, 0.99999f);
                if (triangles[other] == triangles[corner] || std::acos(cosine) <= angle * Math::DegToRad)
                    sum += faces[other / 3];
            }
            mesh.Normals[triangles[corner]] = sum.Normalized();
        }
    }
}

// The tolerance grows with the values: 1000 and 1000.0005 are equal, 0 and 0.0000001 are not. The
// tiny lower bound lets two zeros pass the strict comparison.
bool ApproximatelyEqual(float a, float b)
{
    return std::abs(a - b) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

bool ApproximatelyEqual(Vector3 a, Vector3 b)
{
    return ApproximatelyEqual(a.X, b.X) && ApproximatelyEqual(a.Y, b.Y) && ApproximatelyEqual(a.Z, b.Z);
}

bool IsVertexExist(const std::vector<Vector3>& adjacent, Vector3 vertex)
{
    return std::ranges::any_of(adjacent, [&](Vector3 each) { return ApproximatelyEqual(each, vertex); });
}

std::vector<Vector3> FindAdjacentNeighbors(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                                           Vector3 vertex)
{
    return Neighbourhood(positions, triangles).Positions(vertex);
}

std::vector<int> FindAdjacentNeighborIndexes(const std::vector<Vector3>& positions, const std::vector<int>& triangles,
                                             Vector3 vertex)
{
    return Neighbourhood(positions, triangles).Indexes(vertex);
}

// Reads only the old positions, so the order of vertices does not matter, and vertices at exactly
// one position stay together.
std::vector<Vector3> LaplacianFilter(const std::vector<Vector3>& positions, const std::vector<int>& triangles)
{
    const Neighbourhood around(positions, triangles);
    std::vector<Vector3> result;
    result.reserve(positions.size());
    for (const Vector3 position : positions)
        result.push_back(Mean(around.Positions(position)));
    return result;
}

// `drift` is how far the plain filter carried a vertex from a mix of `reference`, with share
// alpha, and its old place. Each vertex goes back by beta of its own drift and 1 - beta of its
// neighbours' mean drift. With alpha 0 and beta 0.5, one drawn from 10 to 6 returns to 8 if its
// neighbours did not drift, and to 10 if they drifted by -4 too.
std::vector<Vector3> HcFilter(const std::vector<Vector3>& positions, const std::vector<Vector3>& reference,
                              const std::vector<int>& triangles, float alpha, float beta)
{
    std::vector<Vector3> result = LaplacianFilter(positions, triangles);
    std::vector<Vector3> drift;
    for (std::size_t i = 0; i < result.size(); ++i)
        drift.push_back(result[i] - (reference.at(i) * alpha + positions[i] * (1 - alpha)));

    const Neighbourhood around(positions, triangles);
    for (std::size_t i = 0; i < result.size(); ++i) {
        Vector3 sum;
        const std::vector<int> adjacent = around.Indexes(positions[i]);
        for (const int index : adjacent)
            sum += drift[index];
        // A vertex that no triangle uses has no neighbours to share its drift with.
        const Vector3 shared = adjacent.empty() ? Vector3() : sum * ((1 - beta) / adjacent.size());
        result[i] -= drift[i] * beta + shared;
    }
    return result;
}

}
