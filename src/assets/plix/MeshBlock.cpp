/*
 * Reads the vertex data of one mesh and derives a tangent for each vertex. The arrays come from
 * separate sub-blocks, so checks that span several of them wait until all sub-blocks have been
 * read. Bone weights are cut to a fixed number per vertex on the way. The tangent step runs last
 * and also catches arrays that are too short, since it reads them with at().
 */
#include "assets/plix/MeshBlock.h"

#include "assets/plix/PlixMessages.h"
#include "runtime/Error.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vessa::Plix {
namespace {

/// Keeps the strongest influences and scales them to a sum of one.
void KeepStrongest(std::vector<Influence>& influences)
{
    // NaN sorts as 0, since comparing NaN itself would break the ordering that a sort relies on.
    // Equal weights keep their order in the file.
    std::ranges::stable_sort(influences, std::greater(),
                             [](Influence each) { return std::isnan(each.Weight) ? 0 : each.Weight; });
    influences.resize(MeshBlock::MaxBone);
    float sum = 0;
    for (Influence each : influences)
        sum += each.Weight;
    // Weights 0.4, 0.3, 0.1, 0.1 and 0.1 lose the last one, sum to 0.9 and become about 0.44,
    // 0.33, 0.11 and 0.11.
    for (Influence& each : influences)
        each.Weight *= 1 / sum;
}

} // namespace

void MeshBlock::DeserializeCore(BlockReader& reader)
{
    PlixMessages::Trace("Deserializing Mesh block!!!");
    Name = reader.ReadString();
    PlixMessages::Trace("Mesh name:" + Name);
    bool hasVertices = false, hasFaces = false;
    int uvSets = 0;
    reader.ReadSubBlocks([&](const BlockHeader& header, BlockReader& body) {
        static const std::map<DataSubType, std::string> traces = {
            {DataSubType::NormalArray, "Deserializing NormalArray"},
            {DataSubType::UVArray, "Deserializing UVArray"},
            {DataSubType::VertexWeightArray, "Deserializing VertexWeightArray"},
            {DataSubType::InfluenceMap, "Deserializing InfluenceMap"},
            {DataSubType::FaceIndices, "Deserializing FaceIndices"},
            {DataSubType::BindReference, "Deserializing BindReference"},
        };
        if (const auto trace = traces.find(header.SubType()); trace != traces.end())
            PlixMessages::Trace(trace->second);
        switch (header.SubType()) {
        case DataSubType::VertexArray:
            Vertices = body.ReadWholeArray<Vector3>();
            hasVertices = true;
            return true;
        case DataSubType::NormalArray: Normals = body.ReadWholeArray<Vector3>(); return true;
        case DataSubType::UVArray:
            // The first set fills UV and the second UV2. Later ones are skipped, which still uses
            // up their bytes.
            if (++uvSets > 2)
                body.Skip(body.Length());
            else
                (uvSets == 1 ? UV : UV2) = body.ReadWholeArray<Vector2>();
            return true;
        case DataSubType::VertexWeightArray: DeserializeVertexWeights(body); return true;
        case DataSubType::InfluenceMap: body.Skip(body.Length()); return true;
        case DataSubType::FaceIndices: {
            const auto indices = body.ReadWholeArray<uint16_t>();
            Triangles.assign(indices.begin(), indices.end());
            hasFaces = true;
            return true;
        }
        case DataSubType::BindReference: SkinBindId = body.Read<uint16_t>(); return true;
        default: return false;
        }
    });
    if (!hasVertices || !hasFaces)
        throw FormatError("The mesh " + Name + " lacks vertices or faces");
    Tangents = CalculateMeshTangents(Vertices, Triangles, Normals, UV);
}

void MeshBlock::DeserializeVertexWeights(BlockReader& reader)
{
    // Each record names its vertex, so records may come in any order, but a vertex number at or
    // above the count throws. A vertex that no record names keeps zero weights.
    BoneWeights.assign(reader.Read<uint16_t>(), {});
    for (size_t i = 0; i < BoneWeights.size(); ++i) {
        auto& weights = BoneWeights.at(reader.Read<uint16_t>());
        std::vector<Influence> influences(reader.Read<uint8_t>());
        // Braces guarantee evaluation from left to right, so the bone is read before the weight.
        // Arguments in parentheses would have no such order.
        for (Influence& each : influences)
            each = {reader.Read<uint16_t>(), reader.Read<float>()};
        // Four influences or fewer keep the weights of the file, without scaling to a sum of one.
        if (influences.size() > MaxBone)
            KeepStrongest(influences);
        std::ranges::copy(influences, weights.begin());
    }
}

bool MeshBlock::HasUVOverflow() const
{
    return std::ranges::any_of(UV, [](Vector2 uv) { return uv.X < 0 || uv.X > 1 || uv.Y < 0 || uv.Y > 1; });
}

std::vector<Vector4> MeshBlock::CalculateMeshTangents(const std::vector<Vector3>& vertices,
                                                      const std::vector<int>& triangles,
                                                      const std::vector<Vector3>& normals,
                                                      const std::vector<Vector2>& uv)
{
    std::vector<Vector3> alongU(vertices.size()), alongV(vertices.size());
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const int a = triangles.at(i), b = triangles.at(i + 1), c = triangles.at(i + 2);
        const Vector3 edge1 = vertices.at(b) - vertices.at(a), edge2 = vertices.at(c) - vertices.at(a);
        const Vector2 step1 = uv.at(b) - uv.at(a), step2 = uv.at(c) - uv.at(a);
        // Inverts the UV steps to find the directions in which U and V grow across the triangle.
        // With steps (1, 0) and (0, 1) the scale is 1, U follows edge1 and V follows edge2.
        const float scale = 1 / (step1.X * step2.Y - step2.X * step1.Y);
        for (int corner : {a, b, c}) {
            // Plain indexing is enough here: vertices.at() has already accepted all three corners,
            // and these arrays have the same length.
            alongU[corner] += (edge1 * step2.Y - edge2 * step1.Y) * scale;
            alongV[corner] += (edge2 * step1.X - edge1 * step2.X) * scale;
        }
    }
    std::vector<Vector4> tangents(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 normal = normals.at(i), tangent = alongU[i];
        Vector3::OrthoNormalize(normal, tangent);
        // The fourth component is the handedness. For normal (0, 0, 1) and tangent (1, 0, 0) the
        // cross product is (0, 1, 0). If V grows that way the result is 1; if the UVs are mirrored
        // and V grows along (0, -1, 0), it is -1.
        tangents[i] = Vector4::From(tangent, Vector3::Dot(Vector3::Cross(normal, tangent), alongV[i]) < 0 ? -1 : 1);
    }
    return tangents;
}

} // namespace Vessa::Plix
