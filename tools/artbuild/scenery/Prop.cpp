/*
 * Measures a model made of parts, stages it for a picture, and turns it into resource files and
 * the XML objects that refer to them. A PropWriter gathers its files in memory: AddModel encodes
 * meshes and asks for materials, which bring in their textures on first use, AddRig then hangs
 * markers and clips around that model, and AddTemplate stores the finished tree. Written and
 * Bundle hand over what has been gathered so far, so they come last.
 */
#include "artbuild/scenery/Prop.h"

#include "artbuild/scenery/Solids.h"
#include "engine/resources/Archive.h"
#include "engine/resources/ArchiveWriter.h"
#include "runtime/text/Strings.h"

namespace Art {

size_t Prop::TriangleCount() const
{
    size_t count = 0;
    for (const Part& part : Parts)
        for (const auto& [key, mesh] : part.Meshes)
            count += mesh.TriangleCount();
    return count;
}

Bounds Prop::CalculateBounds() const
{
    std::optional<Bounds> all;
    for (const Part& part : Parts)
        for (const auto& [key, mesh] : part.Meshes) {
            // Mesh bounds are relative to the pivot: a box centred at (0, 1, 0) in a part with its
            // pivot at (2, 0, 0) counts as centred at (2, 1, 0).
            Bounds bounds = mesh.CalculateBounds();
            bounds.Center += part.Pivot;
            // The first mesh's box is the seed, so that no default box stretches the result. A
            // prop without meshes gives a default Bounds.
            all = all.value_or(bounds);
            all->Encapsulate(bounds);
        }
    return all.value_or(Bounds());
}

void Prop::Stage(Studio& studio, const Sketchbook& sketches, const Image& tint, const Matrix4& placement) const
{
    for (const Part& part : Parts)
        for (const auto& [key, mesh] : part.Meshes)
            studio.Add(Solids::Placed(mesh, placement * Matrix4::Translate(part.Pivot)),
                       key == Painted ? nullptr : std::make_shared<Image>(key == Tinted ? tint : sketches.Draw(key)));
}

Image Prop::TintTexture(const Sketchbook& sketches, Color color) const
{
    // With a drawing, the colour goes in as its $1, with a "#" in front; without one, a plain 4 by
    // 4 image does.
    return TintDrawing.empty() ? Image(4, 4, Color32::From(color)) : sketches.Draw(TintDrawing, {"#" + color.ToHex()});
}

std::string ToText(Vector3 vector)
{
    return fmt::format("{:.4f}, {:.4f}, {:.4f}", vector.X, vector.Y, vector.Z);
}

XmlElement& AddObject(XmlElement& parent, const std::string& name, Vector3 position)
{
    return parent.AddChild("Object").SetAttribute("name", name).SetAttribute("position", ToText(position));
}

XmlElement& AddBoxCollider(XmlElement& parent, const std::string& name, const std::string& layer, const Bounds& box)
{
    XmlElement& object = AddObject(parent, name).SetAttribute("layer", layer);
    object.AddChild("BoxCollider").SetAttribute("center", ToText(box.Center)).SetAttribute("size", ToText(box.Size()));
    return object;
}

std::string PropWriter::Add(const std::string& name, const std::string& extension, Bytes data)
{
    const std::string path = _folder + "/" + name;
    // The file is kept with its extension but the path is returned without: "Paint" in "Props/A"
    // is stored as "Props/A/Paint.material" and referred to as "Props/A/Paint". The same name and
    // extension again replaces the file.
    _files[path + extension] = std::move(data);
    return path;
}

std::string PropWriter::AddTexture(const std::string& name, const Image& image)
{
    const std::string path = Add(name, ".png", image.EncodePng());
    // AddMaterial looks this up by path to choose the shader, so a texture must have gone through
    // AddTexture of the same writer; an unknown path throws there.
    _isOpaque[path] = image.IsOpaque();
    return path;
}

std::string PropWriter::AddMaterial(const std::string& name, const std::string& texture)
{
    XmlElement material{.Name = "Material"};
    if (!texture.empty()) {
        material.AddChild("Texture").SetAttribute("name", "_MainTex").SetAttribute("source", texture);
        if (!_isOpaque.at(texture))
            material.SetAttribute("shader", "Transparent/Diffuse");
    }
    return Add(name, ".material", ToBytes(material.Serialize()));
}

std::string PropWriter::MaterialFor(const std::string& meshKey)
{
    // Comes before the cache, so a tint material that is set late still counts after a plain one
    // was made for this key.
    if (meshKey == Prop::Tinted && !_tintMaterial.empty())
        return _tintMaterial;
    // One entry per key for the writer's whole life: a drawing that several parts or props use is
    // drawn and encoded once.
    const auto [entry, isNew] = _materials.try_emplace(meshKey);
    if (isNew)
        entry->second = meshKey == Prop::Painted || meshKey == Prop::Tinted
                            ? AddMaterial("Paint")
                            : AddMaterial(meshKey, AddTexture(meshKey, _sketches.Draw(meshKey)));
    return entry->second;
}

XmlElement PropWriter::AddModel(const Prop& prop, const std::string& name, const std::string& key)
{
    XmlElement model{.Name = "Object"};
    model.SetAttribute("name", name);
    for (const Prop::Part& part : prop.Parts) {
        // The renderers of a nameless part hang on the model object itself, and its pivot is not
        // written.
        XmlElement& holder = part.Name.empty() ? model : AddObject(model, part.Name, part.Pivot);
        if (_tintInEveryRenderer && !_tintMaterial.empty()) {
            // The tinted meshes come last, and a part without any still gets an empty sub-mesh of that material.
            MeshData whole;
            std::string materials;
            const auto append = [&](const std::string& meshKey, const MeshData* mesh) {
                // Sub-mesh n must match the nth path in `materials`, so both grow together here.
                // Meshes "", "tint" and "wood" become slots 0 for "", 1 for "wood" and 2 for
                // "tint".
                const std::size_t slot = whole.SubMeshes.size();
                if (mesh)
                    whole.Append(*mesh, {}, slot);
                else
                    whole.SubMeshes.emplace_back();
                materials += (materials.empty() ? "" : ", ") + MaterialFor(meshKey);
            };
            for (const auto& [meshKey, mesh] : part.Meshes)
                if (meshKey != Prop::Tinted)
                    append(meshKey, &mesh);
            const auto tinted = part.Meshes.find(Prop::Tinted);
            append(Prop::Tinted, tinted == part.Meshes.end() ? nullptr : &tinted->second);
            holder.AddChild("Model")
                .SetAttribute("name", "Paint")
                .SetAttribute("mesh", AddMesh(fmt::format("{}{}-Paint", key, part.Name), whole))
                .SetAttribute("materials", materials);
            continue;
        }
        for (const auto& [meshKey, mesh] : part.Meshes) {
            // The label also goes into the file name, where an empty key would say nothing: key
            // "Cat" and part "Tail" give "CatTail-Paint".
            const std::string label = meshKey == Prop::Painted ? "Paint" : meshKey == Prop::Tinted ? "Colour" : meshKey;
            holder.AddChild("Model")
                .SetAttribute("name", label)
                .SetAttribute("mesh", AddMesh(fmt::format("{}{}-{}", key, part.Name, label), mesh))
                .SetAttribute("materials", MaterialFor(meshKey));
        }
    }
    for (const Prop::Shadow& shadow : prop.Shadows)
        AddObject(model, "Shadow", shadow.Position)
            .AddChild("BlobShadow")
            .SetAttribute("size", fmt::format("{}, {}", shadow.Size.X, shadow.Size.Y))
            .SetAttribute("squareness", fmt::format("{}", shadow.Squareness));
    return model;
}

void PropWriter::AddRig(const Prop& prop, XmlElement& root)
{
    // Stock is lifted with the model, while people keep to the floor.
    const std::string modelName = root.Children.at(0).RequiredAttribute("name");
    // The model must already be the first child of the root. Markers that start with "Loc_" go
    // inside it, the others beside it.
    for (const Prop::Marker& marker : prop.Markers)
        AddObject(marker.Name.starts_with("Loc_") ? root.Children.at(0) : root, marker.Name, marker.Position)
            .SetAttribute("rotation", ToText(marker.Rotation.EulerAngles()));

    std::string clips;
    for (XmlElement clip : prop.Clips) {
        const std::string name = clip.RequiredAttribute("name");
        // The name lives on as the file's name only. The loop works on a copy of the clip, so the
        // prop keeps its own.
        std::erase_if(clip.Attributes, [](const auto& attribute) { return attribute.Name == "name"; });
        // The Animation sits on the root, one level above the model, so curve paths need the
        // model's name first: "Tail" becomes "Model/Tail", and a curve without a path gets
        // "Model".
        for (XmlElement& curve : clip.Children)
            curve.SetAttribute("path", modelName + (curve.HasAttribute("path") ? "/" : "") + curve.AttributeOr("path"));
        clips += (clips.empty() ? "" : "; ") + Add(name, ".clip", ToBytes(clip.Serialize()));
    }
    if (!clips.empty())
        root.AddChild("Animation").SetAttribute("clips", clips);
}

void PropWriter::AddTemplate(const std::string& path, const XmlElement& root)
{
    // Unlike the other files, a template is not put under the writer's folder; the caller gives
    // the full path.
    _files[path + ".xml"] = ToBytes(root.Serialize());
}

void PropWriter::Bundle(const std::string& name, Output& output) const
{
    ArchiveWriter archive(name);
    for (const auto& [path, data] : _files)
        archive.Add(path, data);
    output.Bundled[name + std::string(Archive::Extension)] = archive.Finish();
}

std::string ArchiveNameOf(const std::string& resourcePath)
{
    const auto parts = Strings::Split(resourcePath, '/');
    // The third step and the last make the name, and steps between them drop out: "P/Q/A/X/B"
    // gives "A.B". A path of fewer than three steps throws.
    return parts.at(2) + "." + parts.back();
}

} // namespace Art
