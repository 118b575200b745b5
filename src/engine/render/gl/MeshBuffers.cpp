/*
 * Turns meshes and lists of quads into vertex and index buffers of the driver, reads a mesh back
 * out of them and draws ranges of them. A mesh upload packs the skin weights, closes the seams of
 * floors and interleaves the channels that are present; `_layout` keeps which those were, and Read
 * walks the records by it. The upload paths bind the vertex array before its buffers, because the
 * array records the attribute pointers and the index buffer; Draw then needs to bind the array
 * alone. Each upload also takes a new serial.
 */
#include "engine/render/gl/MeshBuffers.h"

#include "engine/render/BatchRenderer.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/Gl.h"
#include "runtime/Bytes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Records the buffer that is bound to GL_ARRAY_BUFFER now, so both the array and the buffer must
// be bound first. Only the tint is normalized: its byte 255 reads as 1.0 in a shader, while a
// bone's byte 7 has to stay 7.0 to serve as an index.
void PointAttribute(Gl::Attribute attribute, int size, GLenum type, std::size_t stride, std::size_t offset)
{
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, size, type, attribute == Gl::Tint, stride, reinterpret_cast<const void*>(offset));
}

/// One channel of a mesh: a value for each vertex, or none.
struct Channel {
    Gl::Attribute Attribute;
    int Size;
    GLenum Type;
    std::size_t Bytes;
    const std::uint8_t* Values;
    std::size_t Count;
};

// Only points into `values`, so the vector must outlive the channel and not grow meanwhile.
template <class T> Channel ChannelOf(Gl::Attribute attribute, int size, GLenum type, const std::vector<T>& values)
{
    return {attribute, size, type, sizeof(T), reinterpret_cast<const std::uint8_t*>(values.data()), values.size()};
}

/// Into the bound array and buffer: one record a vertex, its channels side by side, so that the driver reads every
/// mesh of one layout alike. (Channels one after another sit at offsets that follow from the number of vertices, and
/// a software driver compiles its reading of vertices anew for each arrangement that it meets.) A channel that is
/// absent reads as its constant default. Gives the layout.
int FillInterleaved(std::span<const Channel> channels)
{
    // The first pass finds the size of a record and the layout. Positions of 12 bytes with uvs of
    // 8 give a stride of 20 and a layout of 1 | 4 = 5.
    std::size_t stride = 0;
    std::size_t vertices = 0;
    int layout = 0;
    for (const Channel& channel : channels) {
        if (channel.Count == 0)
            continue;
        stride += channel.Bytes;
        vertices = std::max(vertices, channel.Count);
        layout |= 1 << channel.Attribute;
    }
    Bytes buffer(stride * vertices);
    std::size_t offset = 0;
    for (const Channel& channel : channels) {
        if (channel.Count == 0) {
            // The vertex array may still have this attribute enabled from an earlier upload with
            // another layout; left on, it would read from the new records at an old offset.
            glDisableVertexAttribArray(channel.Attribute);
            continue;
        }
        // The pointer refers to the buffer's name and not to its storage, so it may be set before
        // glBufferData allocates that.
        PointAttribute(channel.Attribute, channel.Size, channel.Type, stride, offset);
        for (std::size_t vertex = 0; vertex < channel.Count; ++vertex)
            std::memcpy(&buffer[vertex * stride + offset], channel.Values + vertex * channel.Bytes, channel.Bytes);
        offset += channel.Bytes;
    }
    glBufferData(GL_ARRAY_BUFFER, buffer.size(), buffer.data(), GL_STATIC_DRAW);
    return layout;
}

/// A mesh's channels in the order of Gl::Attribute; an empty one is absent.
int FillMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals, const std::vector<Vector2>& uv,
             const std::vector<Vector2>& uv2, const std::vector<Color32>& tints,
             const std::vector<std::array<std::uint8_t, 4>>& bones, const std::vector<std::array<float, 4>>& weights)
{
    // Read and the bits of the layout rely on this order; a channel added here needs its size in
    // Read at the same place.
    return FillInterleaved(
        std::array{ChannelOf(Gl::Position, 3, GL_FLOAT, positions), ChannelOf(Gl::Normal, 3, GL_FLOAT, normals),
                   ChannelOf(Gl::Uv, 2, GL_FLOAT, uv), ChannelOf(Gl::Uv2, 2, GL_FLOAT, uv2),
                   ChannelOf(Gl::Tint, 4, GL_UNSIGNED_BYTE, tints), ChannelOf(Gl::Bones, 4, GL_UNSIGNED_BYTE, bones),
                   ChannelOf(Gl::Weights, 4, GL_FLOAT, weights)});
}

struct PackedSkin {
    std::vector<std::array<std::uint8_t, 4>> Bones;
    std::vector<std::array<float, 4>> Weights;
    int Influences = 0;
};

// Renumbers bones by their place in the mesh's list of used bones and moves the weights that count
// to the front. Weights of {0, 0.7, 0, 0.3} become {0.7, 0.3, 0, 0} with two influences, so a
// shader that reads only the first `Influences` slots misses nothing.
PackedSkin PackSkin(const Mesh& mesh)
{
    const MeshData& data = mesh.Data();
    // Maps a bone's index to its place: if bones 4 and 9 are used, places[4] is 0 and places[9] is
    // 1.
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
            // A bone without a bind pose is dropped together with its weight, and the rest are not
            // scaled up to make good for it. A negative index turns huge in the cast and is
            // dropped too.
            if (given.Weights[i] == 0 || std::size_t(given.Bones[i]) >= places.size())
                continue;
            skin.Bones[vertex][count] = places[given.Bones[i]];
            skin.Weights[vertex][count++] = given.Weights[i];
        }
        skin.Influences = std::max(skin.Influences, count);
    }
    return skin;
}

// Replaces the whole storage of the buffer bound to `target`. Callers name T where they pass a
// vector, since a span's type cannot be deduced from one.
template <class T> void Fill(GLenum target, std::span<const T> values, GLenum usage)
{
    glBufferData(target, values.size_bytes(), values.data(), usage);
}

}

// Replaces everything that an earlier upload left, including the ranges, floors and runs. The
// lists are built before the buffers, because finding a floor can alter the positions that are
// sent.
void MeshBuffers::Upload(const Mesh& mesh)
{
    const MeshData& data = mesh.Data();
    std::vector<Color32> tints(data.Colors.size());
    std::ranges::transform(data.Colors, tints.begin(), Color32::From);
    // A mesh without colours counts as opaque, as all_of holds for an empty list.
    IsOpaque = std::ranges::all_of(tints, [](Color32 tint) { return tint.A == 255; });
    const PackedSkin skin = PackSkin(mesh);
    Influences = skin.Influences;
    _serial = Fingerprint::NewSerial();

    // A floor is drawn with its seams closed, as nothing behind it is drawn where it covers the view.
    std::vector<Vector3> closed;
    SubMeshes.clear();
    Floors.clear();
    Runs.clear();
    for (int first = 0; const std::vector<int>& triangles : data.SubMeshes) {
        const std::size_t subMesh = SubMeshes.size();
        // Bones would move a floor away from where it was found, so a skinned mesh gets an empty
        // entry for each sub-mesh, which keeps the indices of Floors and SubMeshes in step.
        Floors.push_back(data.BoneWeights.empty() ? data.FindCoveredFloor(subMesh) : std::nullopt);
        if (Floors.back()) {
            // The positions are copied at the first floor only; later floors go on closing seams
            // in the same copy. While it is empty, the mesh's own positions are used below.
            if (closed.empty())
                closed = data.Positions;
            data.CloseFloorSeams(subMesh, closed);
        }
        // Sub-meshes of 6 and 12 indices become the ranges {0, 6} and {6, 12}. This holds only as
        // long as Triangles() below gives them one after another in this order.
        SubMeshes.push_back({first, int(triangles.size())});
        first += triangles.size();
    }
    if (data.BoneWeights.empty())
        for (std::size_t subMesh = 0; subMesh < SubMeshes.size(); ++subMesh) {
            // Split by the positions that are sent, so that each run's box fits what is drawn. For
            // a skinned mesh Runs stays empty.
            Runs.push_back(data.SplitIntoRuns(subMesh, closed.empty() ? data.Positions : closed, RunSize));
            // Moves each run from counting within its sub-mesh to counting within the whole index
            // buffer.
            for (TriangleRun& run : Runs.back())
                run.First += SubMeshes[subMesh].First;
        }

    // The array must come first: binding the index buffer below is recorded in whichever array is
    // bound, and would otherwise change another mesh's.
    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    _layout = FillMesh(closed.empty() ? data.Positions : closed, data.Normals, data.Uv, data.Uv2, tints, skin.Bones,
                       skin.Weights);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    Fill<int>(GL_ELEMENT_ARRAY_BUFFER, data.Triangles(), GL_STATIC_DRAW);
}

// Undoes FillInterleaved and PackSkin as far as they can be undone: positions come back with floor
// seams closed, colours rounded to bytes, and bones by their own index again. It needs the mesh of
// the last Upload, whose list of used bones translates the places.
MeshData MeshBuffers::Read(const Mesh& mesh)
{
    // The sizes of the channels as `FillMesh` lays them, in the order of Gl::Attribute.
    constexpr std::size_t sizes[] = {
        sizeof(Vector3), sizeof(Vector3), sizeof(Vector2), sizeof(Vector2), sizeof(Color32), 4, 4 * sizeof(float)};
    std::size_t stride = 0;
    for (int attribute = 0; attribute < int(std::size(sizes)); ++attribute)
        stride += _layout & (1 << attribute) ? sizes[attribute] : 0;
    // Copies the buffer out, as the mapped pointer is void after unmapping. An empty buffer is not
    // mapped at all, since the driver rejects a length of zero.
    const auto read = [](GLenum target) {
        GLint size = 0;
        glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
        Bytes bytes(std::size_t(std::max(size, 0)));
        if (size > 0) {
            const void* mapped = glMapBufferRange(target, 0, size, GL_MAP_READ_BIT);
            if (mapped)
                std::memcpy(bytes.data(), mapped, bytes.size());
            glUnmapBuffer(target);
        }
        return bytes;
    };
    // Binding the array also binds its index buffer, which is why only the vertex buffer is bound
    // by hand.
    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    const Bytes vertices = read(GL_ARRAY_BUFFER);
    const Bytes indices = read(GL_ELEMENT_ARRAY_BUFFER);

    MeshData data;
    // QuadLayout is -1, which has all bits set and would pass for a mesh with every channel; it
    // gives no vertices here.
    const std::size_t count = _layout <= 0 || stride == 0 ? 0 : vertices.size() / stride;
    std::vector<const Mesh::UsedBone*> places;
    for (const Mesh::UsedBone& bone : mesh.UsedBones())
        places.push_back(&bone);
    const auto at = [&](std::size_t vertex, std::size_t offset, auto& value) {
        std::memcpy(&value, &vertices[vertex * stride + offset], sizeof value);
    };
    // `offset` grows only past channels that are present, just as it did when the records were
    // written.
    for (std::size_t offset = 0, attribute = 0; attribute < std::size(sizes); ++attribute) {
        if (!(_layout & (1 << attribute)))
            continue;
        for (std::size_t vertex = 0; vertex < count; ++vertex) {
            switch (Gl::Attribute(attribute)) {
            case Gl::Position: at(vertex, offset, data.Positions.emplace_back()); break;
            case Gl::Normal: at(vertex, offset, data.Normals.emplace_back()); break;
            case Gl::Uv: at(vertex, offset, data.Uv.emplace_back()); break;
            case Gl::Uv2: at(vertex, offset, data.Uv2.emplace_back()); break;
            case Gl::Tint: {
                Color32 tint;
                at(vertex, offset, tint);
                data.Colors.push_back(tint.ToColor());
                break;
            }
            case Gl::Bones: {
                std::array<std::uint8_t, 4> bones{};
                at(vertex, offset, bones);
                // Bones and weights share one entry for each vertex: the channel that comes first
                // makes it and the other fills in the rest.
                BoneWeight& weight =
                    vertex < data.BoneWeights.size() ? data.BoneWeights[vertex] : data.BoneWeights.emplace_back();
                // Unused slots hold place 0, so they come back as the first used bone with a
                // weight of 0.
                for (int i = 0; i < 4; ++i)
                    weight.Bones[i] = bones[i] < places.size() ? places[bones[i]]->Index : 0;
                break;
            }
            case Gl::Weights: {
                BoneWeight& weight =
                    vertex < data.BoneWeights.size() ? data.BoneWeights[vertex] : data.BoneWeights.emplace_back();
                at(vertex, offset, weight.Weights);
                break;
            }
            }
        }
        offset += sizes[attribute];
    }
    data.BindPoses = mesh.Data().BindPoses;
    for (const Range& range : SubMeshes) {
        // Starts as zeros and stays so if the index buffer is too short for the range.
        std::vector<int>& triangles = data.SubMeshes.emplace_back(std::size_t(range.Count));
        if (std::size_t(range.First + range.Count) * sizeof(int) <= indices.size())
            std::memcpy(triangles.data(), &indices[std::size_t(range.First) * sizeof(int)],
                        triangles.size() * sizeof(int));
    }
    return data;
}

// Sends the vertices each time, but the attributes and indices only when there are more quads than
// before. SubMeshes is left alone; ranges for drawing come from Range::OfQuads.
void MeshBuffers::UploadQuads(std::span<const BatchVertex> vertices, bool ownedByOneRenderer)
{
    _layout = QuadLayout;
    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    Fill(GL_ARRAY_BUFFER, vertices, GL_STREAM_DRAW);
    _serial = ownedByOneRenderer ? Fingerprint::NewOwnSerial() : Fingerprint::NewSerial();
    // The array still holds the attribute pointers and a long enough index list, as every quad
    // follows the same pattern.
    if (vertices.size() / 4 <= _indexedQuads)
        return;

    PointAttribute(Gl::Position, 3, GL_FLOAT, sizeof(BatchVertex), offsetof(BatchVertex, Position));
    PointAttribute(Gl::Uv, 2, GL_FLOAT, sizeof(BatchVertex), offsetof(BatchVertex, Uv));
    PointAttribute(Gl::Tint, 4, GL_UNSIGNED_BYTE, sizeof(BatchVertex), offsetof(BatchVertex, Tint));
    // Rounding up to a power of two spares rebuilding for each small growth: 5 quads make indices
    // for 8, which is 48, and the next rebuild comes at 9.
    _indexedQuads = std::bit_ceil(vertices.size() / 4);
    std::vector<int> indices;
    indices.reserve(_indexedQuads * 6);
    // The second quad gets 4, 5, 6, 4, 6, 7, so the four corners must be given in order around the
    // quad.
    for (int corner = 0; corner < int(_indexedQuads * 4); corner += 4)
        indices.insert(indices.end(), {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    Fill<int>(GL_ELEMENT_ARRAY_BUFFER, indices, GL_STATIC_DRAW);
}

void MeshBuffers::UploadLayout(int layout)
{
    // One triangle that covers the view from -1 to 1: its long edge runs along x + y = 2 and so
    // just touches the corner (1, 1).
    const Vector3 corners[] = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};
    // The same triangle in both windings, so that one of them is drawn whichever side is culled.
    const int indices[] = {0, 1, 2, 0, 2, 1};
    // Must be tested before any bit of the layout is, since -1 has them all.
    if (layout == QuadLayout) {
        // The third corner is repeated to make up the four vertices of one quad.
        const BatchVertex quad[] = {{corners[0], {}, {255, 255, 255, 255}},
                                    {corners[1], {}, {255, 255, 255, 255}},
                                    {corners[2], {}, {255, 255, 255, 255}},
                                    {corners[2], {}, {255, 255, 255, 255}}};
        UploadQuads(quad);
        // Writes over the quad pattern's first six indices; the index buffer is still bound
        // through the vertex array.
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof indices, indices);
        SubMeshes = {{0, 6}};
        return;
    }
    constexpr std::size_t Vertices = 3;
    // Only the presence of a channel matters for the layout, so those other than positions keep
    // default values.
    const auto channel = [&]<class T>(Gl::Attribute attribute, std::vector<T>& values) {
        if (layout & 1 << attribute)
            values.resize(Vertices);
    };
    MeshData data;
    channel(Gl::Position, data.Positions);
    if (!data.Positions.empty())
        std::ranges::copy(corners, data.Positions.begin());
    channel(Gl::Normal, data.Normals);
    channel(Gl::Uv, data.Uv);
    channel(Gl::Uv2, data.Uv2);
    std::vector<Color32> tints;
    channel(Gl::Tint, tints);
    std::vector<std::array<std::uint8_t, 4>> bones;
    channel(Gl::Bones, bones);
    std::vector<std::array<float, 4>> weights;
    channel(Gl::Weights, weights);

    Gl::BindVertexArray(_array.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _vertices.Get());
    _layout = FillMesh(data.Positions, data.Normals, data.Uv, data.Uv2, tints, bones, weights);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices.Get());
    Fill<int>(GL_ELEMENT_ARRAY_BUFFER, std::span<const int>(indices), GL_STATIC_DRAW);
    SubMeshes = {{0, 6}};
    _serial = Fingerprint::NewSerial();
}

// Leaves the program, its uniforms and the state to the caller. `range` counts indices while the
// driver wants bytes, so a First of 6 starts at byte 24.
void MeshBuffers::Draw(Range range)
{
    if (DrawStates::IsRecording())
        DrawStates::NoteDraw(*this);
    Gl::BindVertexArray(_array.Get());
    glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.First * sizeof(int)));

    // 12 indices count as 4 triangles.
    DrawStats& counts = Gl::Counts();
    ++counts.DrawCalls;
    counts.Triangles += range.Count / 3;
}
