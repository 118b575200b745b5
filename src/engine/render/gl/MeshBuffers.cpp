#include "engine/render/gl/MeshBuffers.h"

#include "engine/render/BatchRenderer.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/Gl.h"
#include "runtime/Bytes.h"

#include <algorithm>
#include <bit>

namespace {

void PointAttribute(Gl::Attribute attribute, int size, GLenum type, std::size_t stride, std::size_t offset)
{
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, size, type, attribute == Gl::Tint, stride, reinterpret_cast<const void*>(offset));
}

/// The channels lie one after another in the buffer; one that is absent reads as its constant default.
template <class T>
void AddChannel(Bytes& buffer, Gl::Attribute attribute, int size, GLenum type, const std::vector<T>& values)
{
    if (values.empty())
        return glDisableVertexAttribArray(attribute);
    PointAttribute(attribute, size, type, 0, buffer.size());
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.data());
    buffer.insert(buffer.end(), first, first + values.size() * sizeof(T));
}

struct PackedSkin {
    std::vector<std::array<std::uint8_t, 4>> Bones;
    std::vector<std::array<float, 4>> Weights;
    int Influences = 0;
};

PackedSkin PackSkin(const Mesh& mesh)
{
    const MeshData& data = mesh.Data();
    std::vector<int> places(data.BindPoses.size(), -1);
    for (int place = 0; const Mesh::UsedBone& bone : mesh.UsedBones())
        places[bone.Index] = place++;

    PackedSkin skin;
    skin.Bones.resize(data.BoneWeights.size());
    skin.Weights.resize(data.BoneWeights.size());
    for (std::size_t vertex = 0; vertex < data.BoneWeights.size(); ++vertex) {
        const BoneWeight& given = data.BoneWeights[vertex];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            if (given.Weights[i] == 0 || std::size_t(given.Bones[i]) >= places.size())
                continue;
            skin.Bones[vertex][count] = places[given.Bones[i]];
            skin.Weights[vertex][count++] = given.Weights[i];
        }
        skin.Influences = std::max(skin.Influences, count);
    }
    return skin;
}

template <class T> void Fill(GLenum target, std::span<const T> values, GLenum usage)
{
    glBufferData(target, values.size_bytes(), values.data(), usage);
}

}

void MeshBuffers::Upload(const Mesh& mesh)
{
    const MeshData& data = mesh.Data();
    std::vector<Color32> tints(data.Colors.size());
    std::ranges::transform(data.Colors, tints.begin(), Color32::From);
    IsOpaque = std::ranges::all_of(tints, [](Color32 tint) { return tint.A == 255; });
    const PackedSkin skin = PackSkin(mesh);
    Influences = skin.Influences;
    _serial = Fingerprint::NewSerial();

    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    Bytes vertices;
    AddChannel(vertices, Gl::Position, 3, GL_FLOAT, data.Positions);
    AddChannel(vertices, Gl::Normal, 3, GL_FLOAT, data.Normals);
    AddChannel(vertices, Gl::Uv, 2, GL_FLOAT, data.Uv);
    AddChannel(vertices, Gl::Uv2, 2, GL_FLOAT, data.Uv2);
    AddChannel(vertices, Gl::Tint, 4, GL_UNSIGNED_BYTE, tints);
    AddChannel(vertices, Gl::Bones, 4, GL_UNSIGNED_BYTE, skin.Bones);
    AddChannel(vertices, Gl::Weights, 4, GL_FLOAT, skin.Weights);
    Fill<std::uint8_t>(GL_ARRAY_BUFFER, vertices, GL_STATIC_DRAW);

    SubMeshes.clear();
    for (int first = 0; const std::vector<int>& triangles : data.SubMeshes) {
        SubMeshes.push_back({first, int(triangles.size())});
        first += triangles.size();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    Fill<int>(GL_ELEMENT_ARRAY_BUFFER, data.Triangles(), GL_STATIC_DRAW);
}

void MeshBuffers::UploadQuads(std::span<const BatchVertex> vertices)
{
    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    Fill(GL_ARRAY_BUFFER, vertices, GL_STREAM_DRAW);
    _serial = Fingerprint::NewSerial();
    if (vertices.size() / 4 <= _indexedQuads)
        return;

    PointAttribute(Gl::Position, 3, GL_FLOAT, sizeof(BatchVertex), offsetof(BatchVertex, Position));
    PointAttribute(Gl::Uv, 2, GL_FLOAT, sizeof(BatchVertex), offsetof(BatchVertex, Uv));
    PointAttribute(Gl::Tint, 4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), offsetof(BatchVertex, Tint));
    _indexedQuads = std::bit_ceil(vertices.size() / 4);
    std::vector<int> indices;
    indices.reserve(_indexedQuads * 6);
    for (int corner = 0; corner < int(_indexedQuads * 4); corner += 4)
        indices.insert(indices.end(), {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    Fill<int>(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STATIC_DRAW);
}

void MeshBuffers::Draw(Range range)
{
    Gl::BindVertexArray(_array.Get());
    glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.First * sizeof(int)));
    DrawStats& counts = Gl::Counts();
    ++counts.DrawCalls;
    counts.Triangles += range.Count / 3;
}
