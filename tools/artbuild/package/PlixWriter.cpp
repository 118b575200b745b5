/*
 * Serialises models and animations into a stream of typed, length-prefixed blocks. Writer frames
 * the blocks and hands out ascending ids, and the Write functions return those ids so that later
 * blocks can refer to earlier ones. A model's objects, meshes, morphs and materials are therefore
 * written first, while a map gathers who belongs to whom, and the hierarchy block comes last. An
 * animation needs no ids, as its tracks name their bones.
 */
#include "artbuild/package/PlixWriter.h"

#include "assets/plix/PlixFormat.h"
#include "runtime/Error.h"
#include "runtime/io/Binary.h"
#include "runtime/io/MemoryStream.h"

#include <map>

namespace Art::PlixWriter {
namespace {

using namespace Vessa::Plix;

class Writer {
public:
    // The version block has to open the stream, and it takes id 0, so the first block a caller
    // writes gets id 1.
    Writer()
    {
        Block(DataBlockType::Version, [&] { Text("v_2"); });
    }

    // Copies each value's bytes in memory order, one after another, with no padding between the
    // values. The type of an argument thus decides the layout, which is why callers cast to exact
    // widths.
    template <class... T> void Put(const T&... values)
    {
        (_stream.Write({reinterpret_cast<const uint8_t*>(&values), sizeof values}), ...);
    }

    // Writes no count. A reader has to get it from the length of the enclosing block, or from a
    // Count written before.
    template <class T> void PutAll(const std::vector<T>& values)
    {
        _stream.Write({reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T)});
    }

    // Counts share the 16-bit range of the ids, so NoBlockId and anything above it is refused
    // instead of being cut short by the cast.
    void Count(size_t count)
    {
        if (count >= NoBlockId)
            throw OverflowError("A block file cannot count to {}", count);
        Put(uint16_t(count));
    }

    void Text(std::string_view text) { Binary::WriteText(_stream, text); }

    /// Answers the new block's id.
    uint16_t Block(DataBlockType type, const std::function<void()>& writeBody)
    {
        // The id is raised only after the body has run, so a body must not call Block itself: the
        // inner block would get the same id. Sub-blocks are fine, as they take none.
        Enclose(_nextId, uint16_t(type), writeBody);
        return _nextId++;
    }

    void SubBlock(DataSubType type, const std::function<void()>& writeBody) { Enclose(0, uint16_t(type), writeBody); }
    Bytes Finish() { return _stream.Take(); }

private:
    // The length is unknown until the body has run, so a zero holds its place and is overwritten
    // afterwards. A body of 10 bytes makes 18 in the stream, 8 of them header, and the length says
    // 10. Nested calls work because each keeps its own start and end, and an outer length includes
    // the headers of the blocks inside it.
    void Enclose(uint16_t id, uint16_t type, const std::function<void()>& writeBody)
    {
        Put(id, type, uint32_t(0));
        const int64_t start = _stream.Position();
        writeBody();
        const int64_t end = _stream.Position();
        _stream.SetPosition(start - sizeof(uint32_t));
        Put(uint32_t(end - start));
        // Back to the end, or the next block would overwrite this body.
        _stream.SetPosition(end);
    }

    MemoryStream _stream;
    uint16_t _nextId = 0;
};

using Hierarchy = std::map<uint16_t, std::vector<uint16_t>>;

uint16_t WriteObject(Writer& out, DataBlockType type, const Bone& object)
{
    return out.Block(type, [&] {
        out.Text(object.Name);
        out.Put(object.Position, object.Rotation, object.Scale);
    });
}

uint16_t WriteSkinBinding(Writer& out, const ModelPart& part)
{
    return out.Block(DataBlockType::SkinBinding, [&] {
        out.Text(part.Name);
        out.Put(Vector3::Zero, Quaternion::Identity, Vector3::One);
        out.Count(part.BoneNames.size());
        for (size_t i = 0; i < part.BoneNames.size(); ++i) {
            // Bind poses pair with bone names by index; a name without a pose throws.
            const Matrix4& pose = part.Mesh.BindPoses.at(i);
            out.Text(part.BoneNames[i]);
            out.Put(pose.Position(), pose.Rotation(), pose.LossyScale());
        }
    });
}

void WriteWeights(Writer& out, const std::vector<BoneWeight>& weights)
{
    out.Count(weights.size());
    for (size_t vertex = 0; vertex < weights.size(); ++vertex) {
        const auto& [bones, shares] = weights[vertex];
        // Zero shares are left out, so the count must match the test in the loop below. Shares of
        // 0.75, 0.25, 0 and 0 give a count of 2, followed by two pairs of bone and share.
        out.Put(uint16_t(vertex), uint8_t(shares.size() - std::ranges::count(shares, 0.0f)));
        for (size_t i = 0; i < shares.size(); ++i)
            if (shares[i] != 0)
                out.Put(uint16_t(bones[i]), shares[i]);
    }
}

uint16_t WriteMesh(Writer& out, const ModelPart& part)
{
    const MeshData& mesh = part.Mesh;
    mesh.Validate();
    // The limit on positions lets each vertex index fit the uint16_t that faces and weights are
    // narrowed to.
    if (mesh.Normals.empty() || mesh.Uv.empty() || mesh.Positions.size() >= NoBlockId)
        throw ArgumentError("{} needs normals, UVs and 16-bit indices", part.Name);
    // The binding is a block of its own and must be complete before the mesh block opens, since
    // blocks cannot nest. NoBlockId marks an unskinned part, which ends after its faces.
    const uint16_t skin = part.BoneNames.empty() ? NoBlockId : WriteSkinBinding(out, part);
    const std::vector<int> triangles = mesh.Triangles();
    return out.Block(DataBlockType::Mesh, [&] {
        out.Text(part.Name);
        out.SubBlock(DataSubType::VertexArray, [&] { out.PutAll(mesh.Positions); });
        out.SubBlock(DataSubType::NormalArray, [&] { out.PutAll(mesh.Normals); });
        out.SubBlock(DataSubType::UVArray, [&] { out.PutAll(mesh.Uv); });
        out.SubBlock(DataSubType::FaceIndices,
                     [&] { out.PutAll(std::vector<uint16_t>(triangles.begin(), triangles.end())); });
        if (skin == NoBlockId)
            return;
        out.SubBlock(DataSubType::VertexWeightArray, [&] { WriteWeights(out, mesh.BoneWeights); });
        out.SubBlock(DataSubType::BindReference, [&] { out.Put(skin); });
    });
}

uint16_t WriteMorph(Writer& out, const MorphShape& shape)
{
    return out.Block(DataBlockType::MorphChannel, [&] {
        out.Text(shape.Name);
        out.Text(shape.Name);
        out.Put(uint8_t(1));
        out.SubBlock(DataSubType::MorphTarget, [&] {
            // The slider value at which the shape is fully reached, as MorphShape defines it.
            out.Put(100.0f);
            out.Count(shape.Positions.size());
            out.PutAll(shape.Positions);
        });
    });
}

uint16_t WriteMaterial(Writer& out, const ModelPart& part)
{
    // One coordinate outside 0 to 1 is enough: a U of 1.5 sets uTile, while exactly 1 does not.
    const bool tiles =
        std::ranges::any_of(part.Mesh.Uv, [](Vector2 uv) { return uv.X < 0 || uv.X > 1 || uv.Y < 0 || uv.Y > 1; });
    return out.Block(DataBlockType::Material, [&] {
        out.Text(part.Material);
        out.Put(Color::White, Color::White, Color::Black, 0.0f);
        if (part.Texture.empty())
            return;
        out.SubBlock(DataSubType::TextureList, [&] {
            out.Put(uint8_t(1), TextureSlot::Diffuse);
            out.Text(part.Texture);
        });
        out.SubBlock(DataSubType::TextureParams, [&] {
            out.Put(uint8_t(1), TextureSlot::Diffuse);
            out.SubBlock(DataSubType::ParameterBlock, [&] {
                out.Text("uTile");
                out.Put(ParamDataType::Bool, uint8_t(tiles));
            });
        });
    });
}

void WriteNode(Writer& out, Hierarchy& children, uint16_t id)
{
    // Depth first: an id, its number of children, then each child in the same form. Looking up a
    // leaf adds an empty list to the map, which leaves the list being looped over in place,
    // because a std::map does not move its elements.
    out.Put(id);
    out.Count(children[id].size());
    for (uint16_t child : children[id])
        WriteNode(out, children, child);
}

/// One list of keys for each component.
template <class T>
void WriteChannel(Writer& out, DataSubType type, const std::vector<float>& times, const std::vector<T>& values)
{
    if (values.empty())
        return;
    using Components = std::array<float, sizeof(T) / sizeof(float)>;
    // Positions with keys at 0 and 1 become three lists, each holding 2, 0, value, 1, value;
    // rotations become four. The bit_cast requires T to be nothing but floats. Fewer values than
    // times throws.
    out.SubBlock(type, [&] {
        for (size_t component = 0; component < Components().size(); ++component) {
            out.Put(int32_t(times.size()));
            for (size_t key = 0; key < times.size(); ++key)
                out.Put(times[key], std::bit_cast<Components>(values.at(key))[component]);
        }
    });
}

} // namespace

Bytes WriteModel(const Model& model)
{
    Writer out;
    Hierarchy children;
    const uint16_t root = WriteObject(out, DataBlockType::TransformObject, {"Scene Root"});
    std::vector<uint16_t> bones;
    for (const Bone& bone : model.Bones) {
        // Parents must come before their children, because the id is looked up among the bones
        // already written. With the root at id 1, bone 0 gets id 2, and a bone whose Parent is 0
        // is filed under 2. A later parent throws.
        const uint16_t parent = bone.Parent < 0 ? root : bones.at(bone.Parent);
        bones.push_back(WriteObject(out, DataBlockType::TransformObject, bone));
        children[parent].push_back(bones.back());
    }
    for (const ModelPart& part : model.Parts) {
        const uint16_t object = WriteObject(out, DataBlockType::VisualObject, {part.Name});
        children[root].push_back(object);
        children[object].push_back(WriteMesh(out, part));
        for (const MorphShape& shape : part.Morphs)
            children[object].push_back(WriteMorph(out, shape));
        children[object].push_back(WriteMaterial(out, part));
    }
    // Written last, when each id it lists has been given out.
    out.Block(DataBlockType::Hierarchy, [&] {
        out.Text("Hierarchy");
        WriteNode(out, children, root);
    });
    return out.Finish();
}

Bytes WriteAnimation(const std::vector<BoneTrack>& tracks)
{
    Writer out;
    out.Block(DataBlockType::Animation, [&] {
        out.Text("Animation");
        out.Count(tracks.size());
        for (const BoneTrack& track : tracks) {
            out.SubBlock(DataSubType::AnimationTrack, [&] {
                out.Text(track.Bone);
                WriteChannel(out, DataSubType::TrackPC, track.Times, track.Positions);
                WriteChannel(out, DataSubType::TrackRC, track.Times, track.Rotations);
                WriteChannel(out, DataSubType::TrackSC, track.Times, track.Scales);
            });
        }
    });
    return out.Finish();
}

} // namespace Art::PlixWriter
