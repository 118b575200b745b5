#pragma once

#include "artbuild/scenery/Sketchbook.h"
#include "artbuild/studio/Studio.h"
#include "engine/math/Quaternion.h"

namespace Art {

using Files = std::map<std::string, Bytes>;

/// A rigid model, as the Workshop builds it: a piece of furniture, a wall, a shopping bag.
struct Prop {
    /// The key of the mesh that has only its vertex colours, and of the one that takes the colour that the player
    /// chooses. Any other key is the name of a drawing.
    static constexpr const char *Painted = "", *Tinted = "tint";

    /// What moves as one. Its meshes are relative to its pivot.
    struct Part {
        std::string Name;
        Vector3 Pivot;
        std::map<std::string, MeshData> Meshes;
    };

    struct Marker {
        std::string Name;
        Vector3 Position;
        Quaternion Rotation;
    };

    struct Shadow {
        Vector3 Position;
        Vector2 Size;
        float Squareness;
    };

    std::vector<Part> Parts{1}; ///< The first one does not move.
    std::vector<Marker> Markers;
    std::vector<Shadow> Shadows;
    std::vector<XmlElement> Clips;
    /// The drawing that the tinted mesh shows, given the colour.
    std::string TintDrawing;
    /// The part of the floor that nobody can walk on, when that is not the whole footprint.
    std::optional<Bounds> Obstacle;

    size_t TriangleCount() const;
    Bounds CalculateBounds() const;
    void Stage(Studio& studio, const Sketchbook& sketches, const Image& tint, const Matrix4& placement = {}) const;
    Image TintTexture(const Sketchbook& sketches, Color color) const;
};

/// "x, y, z", as templates have it.
std::string ToText(Vector3 vector);
XmlElement& AddObject(XmlElement& parent, const std::string& name, Vector3 position = {});
XmlElement& AddBoxCollider(XmlElement& parent, const std::string& name, const std::string& layer, const Bounds& box);

/// Turns props into the files of one folder of resources, or of an archive.
class PropWriter {
public:
    PropWriter(const Sketchbook& sketches, std::string folder) : _sketches(sketches), _folder(std::move(folder)) {}

    /// These give the path by which templates refer to the file.
    std::string AddTexture(const std::string& name, const Image& image);
    std::string AddMaterial(const std::string& name, const std::string& texture = {});
    std::string AddMesh(const std::string& name, const MeshData& mesh) { return Add(name, ".mesh", mesh.Encode()); }
    /// For the tinted meshes of the props that follow. A colour is put on every renderer that lacks the material it
    /// names, so with `inEveryRenderer` each part's meshes become the sub-meshes of one renderer that has it.
    void SetTintMaterial(std::string path, bool inEveryRenderer = false)
    {
        _tintMaterial = std::move(path);
        _tintInEveryRenderer = inEveryRenderer;
    }

    /// An object with the prop's renderers and shadows. Its tinted renderer is called "Colour". Props of the same
    /// `key` share their files.
    XmlElement AddModel(const Prop& prop, const std::string& name, const std::string& key);
    /// Gives the object that holds the model the prop's markers and clips.
    void AddRig(const Prop& prop, XmlElement& root);
    void AddTemplate(const std::string& path, const XmlElement& root);

    const Files& Written() const { return _files; }
    /// Puts the files into "<name>.ggl.assetbundle".
    void Bundle(const std::string& name, Output& output) const;

private:
    std::string Add(const std::string& name, const std::string& extension, Bytes data);
    std::string MaterialFor(const std::string& meshKey);

    const Sketchbook& _sketches;
    std::string _folder;
    std::string _tintMaterial;
    bool _tintInEveryRenderer = false;
    std::map<std::string, std::string> _materials;
    std::map<std::string, bool> _isOpaque;
    Files _files;
};

/// "Project/AssetBundles/A/B" lies in the archive "A.B".
std::string ArchiveNameOf(const std::string& resourcePath);

} // namespace Art
