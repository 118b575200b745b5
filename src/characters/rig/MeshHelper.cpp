#include "characters/rig/MeshHelper.h"

#include "assets/plix/MeshBlock.h"
#include "runtime/Numbers.h"

#include <map>

namespace Vessa::Vorn::MeshHelper {

namespace {

class Subdivision {
public:
    explicit Subdivision(MeshData& mesh) : _mesh(mesh)
    {
        mesh.Validate();
        mesh.Tangents.clear();
    }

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

    int Middle(int a, int b) { return Shared(std::minmax(a, b), {a, b}); }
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
    const auto rounded = [](float coordinate) { return RoundToEven<std::int64_t>(coordinate * 100000); };
    std::map<std::array<std::int64_t, 3>, int> firsts;
    std::vector<int> welded;
    for (const Vector3 position : positions)
        welded.push_back(
            firsts.try_emplace({rounded(position.X), rounded(position.Y), rounded(position.Z)}, welded.size())
                .first->second);
    return welded;
}

/// For each welded vertex, the other two corners of every triangle that it is a corner of, welded too.
std::vector<std::vector<int>> Neighbours(const std::vector<int>& welded, const std::vector<int>& triangles)
{
    std::vector<std::vector<int>> neighbours(welded.size());
    for (std::size_t corner = 0; corner < triangles.size(); ++corner)
        for (const std::size_t step : {1, 2})
            neighbours[welded.at(triangles[corner])].push_back(
                welded.at(triangles.at(corner / 3 * 3 + (corner + step) % 3)));
    return neighbours;
}

Vector3 Mean(const std::vector<Vector3>& values, const std::vector<int>& indices)
{
    Vector3 sum;
    for (const int index : indices)
        sum += values[index];
    return indices.empty() ? sum : sum / indices.size();
}

}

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

    mesh.Normals.assign(welded.size(), {});
    for (const std::vector<std::size_t>& corners : cornersAt) {
        for (const std::size_t corner : corners) {
            Vector3 sum;
            for (const std::size_t other : corners) {
                const float cosine =
                    Math::Clamp(Vector3::Dot(faces[corner / 3], faces[other / 3]), -0.99999f, 0.99999f);
                if (triangles[other] == triangles[corner] || std::acos(cosine) <= angle * Math::DegToRad)
                    sum += faces[other / 3];
            }
            mesh.Normals[triangles[corner]] = sum.Normalized();
        }
    }
}

std::vector<Vector3> LaplacianFilter(const std::vector<Vector3>& positions, const std::vector<int>& triangles)
{
    const std::vector<int> welded = Weld(positions);
    const std::vector<std::vector<int>> neighbours = Neighbours(welded, triangles);
    std::vector<Vector3> result;
    for (const int vertex : welded)
        result.push_back(Mean(positions, neighbours[vertex]));
    return result;
}

std::vector<Vector3> HcFilter(const std::vector<Vector3>& positions, const std::vector<Vector3>& reference,
                              const std::vector<int>& triangles, float alpha, float beta)
{
    std::vector<Vector3> result = LaplacianFilter(positions, triangles);
    std::vector<Vector3> drift;
    for (std::size_t i = 0; i < result.size(); ++i)
        drift.push_back(result[i] - Vector3::LerpUnclamped(positions[i], reference.at(i), alpha));

    const std::vector<int> welded = Weld(positions);
    std::vector<std::vector<int>> neighbours = Neighbours(welded, triangles);
    for (std::vector<int>& list : neighbours) {
        std::ranges::sort(list);
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] -= Vector3::LerpUnclamped(Mean(drift, neighbours[welded[i]]), drift[i], beta);
    return result;
}

}
