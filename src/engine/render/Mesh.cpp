/*
 * Ties geometry to what is derived from it: bounds, used bones and driver buffers are worked out
 * when first asked for and kept until `Edit` marks them stale. `Buffers` validates and uploads the
 * data and, for a mesh no longer readable, then drops most of it, so bounds and bones are cached
 * before that. The loaders at the end build a mesh from an XML list of shapes or from the binary
 * form.
 */
#include "engine/render/Mesh.h"

#include "engine/render/gl/MeshBuffers.h"
#include "engine/resources/AssetSource.h"
#include "engine/resources/XmlForm.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <charconv>

Mesh::Mesh(MeshData data) : _data(std::move(data)) {}

Mesh::~Mesh() = default;

void Mesh::CheckReadable() const
{
    if (!_readable)
        throw StateError("The mesh \"{}\" is not readable", Name());
}

MeshData& Mesh::Edit()
{
    CheckReadable();
    _bounds.reset();
    _usedBones.reset();
    _changed = true;
    return _data;
}

Handle<Mesh> Mesh::Copy() const
{
    CheckReadable();
    const Handle<Mesh> copy = NewThing<Mesh>(_data);
    copy->SetName(Name());
    return copy;
}

const Bounds& Mesh::LocalBounds() const
{
    if (!_bounds)
        _bounds = _data.CalculateBounds();
    return *_bounds;
}

const std::vector<Mesh::UsedBone>& Mesh::UsedBones() const
{
    if (_usedBones)
        return *_usedBones;
    std::vector<std::optional<Bounds>> reaches(_data.BindPoses.size());
    std::optional<std::pair<float, float>> sums;
    // The shorter length counts, because this may run on data that `Validate` has not yet checked.
    for (std::size_t vertex = 0; vertex < std::min(_data.BoneWeights.size(), _data.Positions.size()); ++vertex) {
        const BoneWeight& weight = _data.BoneWeights[vertex];
        float sum = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast turns a negative bone into a huge number, so one comparison skips both ends
            // of the range.
            if (weight.Weights[i] == 0 || std::size_t(weight.Bones[i]) >= reaches.size())
                continue;
            sum += weight.Weights[i];
            if (std::optional<Bounds>& reach = reaches[weight.Bones[i]])
                reach->Encapsulate(_data.Positions[vertex]);
            else
                reach.emplace(_data.Positions[vertex], Vector3::Zero);
        }
        // A vertex without a counted weight enters with 0. Vertices summing to 0.75 and 1 give
        // {0.75, 1}.
        sums = sums ? std::pair{std::min(sums->first, sum), std::max(sums->second, sum)} : std::pair{sum, sum};
    }
    _weightSums = sums.value_or(std::pair{1.0f, 1.0f});
    _usedBones.emplace();
    for (std::size_t bone = 0; bone < reaches.size(); ++bone)
        if (reaches[bone])
            _usedBones->push_back({int(bone), *reaches[bone]});
    return *_usedBones;
}

std::pair<float, float> Mesh::WeightSums() const
{
    // Called for its side effect: it fills `_weightSums` along with the bones.
    UsedBones();
    return _weightSums;
}

MeshBuffers* Mesh::Buffers()
{
    // The flag is cleared before the attempt, so data that fails is not tried and logged again
    // until the next `Edit`.
    if (!std::exchange(_changed, false))
        return _buffers.get();
    try {
        _data.Validate();
        if (UsedBones().size() > MeshBuffers::MaxBones)
            throw FormatError("More than {} bones move it", MeshBuffers::MaxBones);
        if (!_buffers)
            _buffers = std::make_unique<MeshBuffers>();
        _buffers->Upload(*this);
        if (!_readable)
            LetGo();
    } catch (const FormatError& error) {
        Log::Error("The mesh \"{}\" cannot be drawn: {}", Name(), error.what());
        // Buffers from an earlier upload would show geometry that the mesh no longer has.
        _buffers.reset();
    }
    return _buffers.get();
}

void Mesh::MarkNoLongerReadable()
{
    _readable = false;
    // With a change still pending, the data is needed for the upload, and `Buffers` lets go of it
    // afterwards.
    if (_buffers && !_changed)
        LetGo();
}

void Mesh::LetGo()
{
    // Both caches must be filled while the data is whole. They then last, as `Edit` throws for
    // such a mesh and so cannot reset them.
    LocalBounds();
    UsedBones();
    MeshData kept{.BindPoses = std::move(_data.BindPoses)};
    if (kept.BindPoses.empty()) {
        kept.Positions = std::move(_data.Positions);
        kept.SubMeshes = std::move(_data.SubMeshes);
    }
    _data = std::move(kept);
}

MeshData Mesh::ReadBack()
{
    if (_readable)
        return _data;
    // Uploads a pending change first, so what is read back is current.
    MeshBuffers* buffers = Buffers();
    return buffers ? buffers->Read(*this) : MeshData{};
}

namespace {

MeshData ReadShape(const XmlForm& form, const XmlElement& element)
{
    if (element.Name == "Quad")
        return MeshData::Quad();
    if (element.Name == "Cube")
        return MeshData::Cube();
    if (element.Name == "Sphere") {
        // A small sphere on the screen looks as round with fewer facets, and costs the driver less.
        const auto count = [&](std::string_view name, int fallback) {
            if (!element.HasAttribute(name))
                return fallback;
            const std::string text = element.AttributeOr(name);
            int value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be a number from 3 to 64: "12" passes, while "12x" stops short
            // of the end and is refused.
            if (error != std::errc() || end != text.data() + text.size() || value < 3 || value > 64)
                form.Refuse(element);
            return value;
        };
        return MeshData::Sphere(count("rings", 12), count("segments", 20));
    }
    form.Refuse(element);
}

Handle<SceneThing> LoadShapes(const AssetFile& file)
{
    const XmlForm form(AsText(file.Data), file.Path);
    MeshData data;
    for (const XmlElement& element : form.Root().Children) {
        form.Read(element, {"position", "rotation", "scale", "color", "rings", "segments"}, [&] {
            MeshData shape = ReadShape(form, element);
            // One colour for each vertex, set before the shape is appended. Shapes without a
            // colour are filled up with white by `Append` once another has one.
            if (element.HasAttribute("color"))
                shape.Colors.assign(shape.Positions.size(), Color::Parse(element.RequiredAttribute("color")));
            data.Append(shape, Matrix4::TRS(Vector3::Parse(element.AttributeOr("position", "0, 0, 0")),
                                            Quaternion::Parse(element.AttributeOr("rotation", "0, 0, 0")),
                                            Vector3::Parse(element.AttributeOr("scale", "1, 1, 1"))));
        });
    }
    return NewThing<Mesh>(std::move(data));
}

Handle<SceneThing> LoadMesh(const AssetFile& file)
{
    // Only the very first character decides: text with a blank before its '<' goes to the binary
    // decoder.
    if (AsText(file.Data).starts_with('<'))
        return LoadShapes(file);
    return NewThing<Mesh>(MeshData::Decode(file.Data));
}

const AssetLoader meshLoader = AssetLoader::For<Mesh>({".mesh"}, &LoadMesh);

}

DESCRIBE(Mesh)
{
    Base<SceneThing>();
}
