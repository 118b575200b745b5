/*
 * Builds each piece of furniture from its row in the sheet: tinted textures, a template with
 * colliders, and a thumbnail. The constructor prepares the prop, its variations and, for a stand,
 * a posed figure with bones; Write and Stage then work from that state. FurnitureTemplate is
 * shared with the placeholder, which has no row and is written loose instead of bundled.
 */
#include "artbuild/scenery/Furniture.h"

#include "artbuild/figures/Body.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

// The sheet's columns ColorCode1 to ColorCode4.
constexpr int MaxVariations = 4;
// Keeps flat things such as rugs touchable; used for the depth of the touch box as well.
constexpr float MinTouchHeight = 0.06f;
/// The part of a stand that is its figure.
constexpr auto FigurePart = "Figure";

// Null when the prop has no figure. The pointer leads into the prop's own markers, so it lasts as
// long as they are left alone.
const Prop::Marker* FindFigure(const Prop& prop)
{
    const auto marker = std::ranges::find(prop.Markers, "Figure", &Prop::Marker::Name);
    return marker != prop.Markers.end() ? &*marker : nullptr;
}

/// Stands a faceless figure on the marker, a part of its own, and gives the bones, in its pose, that clothes will bind
/// to. The part is unturned at the marker, so the marker's turn is in the figure's mesh and its skeleton's root: the
/// part holds both, and whatever turns or lifts the figure's body turns or lifts its clothes with it.
std::vector<Bone> AddFigure(Prop& prop, const Prop::Marker& marker, const Pose& pose)
{
    const Posture posture = pose.Solve();
    const auto joints = Skeleton::ToFigureSpace(posture);
    MeshData mesh = Skeleton::Skin(Body::Mannequin(), joints);
    mesh.Colors.assign(mesh.Positions.size(), Color::White);
    // Adding a part leaves the prop's markers alone, so the marker stays valid although it belongs
    // to the same prop.
    Prop::Part& figure = prop.Parts.emplace_back(Prop::Part{.Name = FigurePart, .Pivot = marker.Position});
    figure.Meshes[Prop::Tinted].Append(mesh, Matrix4::TRS(Vector3::Zero, marker.Rotation, Vector3::One));
    std::vector<Bone> bones = Skeleton::BodyBones(Sex::Female);
    // Puts the pose in place of the resting values. This relies on the posture starting with the
    // same bones in the same order.
    std::copy_n(posture.begin(), bones.size(), bones.begin());
    // The other bones are relative to their parents and take on the turn from the root; turning
    // them too would apply it twice.
    for (Bone& bone : bones)
        if (bone.Parent < 0) {
            bone.Position = marker.Rotation * bone.Position;
            bone.Rotation = marker.Rotation * bone.Rotation;
        }
    return bones;
}

// Nests each bone in its parent's object by looking for the bones that name the given index as
// Parent. The first call passes -1, which finds the roots.
void AddBones(XmlElement& holder, const std::vector<Bone>& bones, int parent)
{
    for (int i = 0; i < std::ssize(bones); ++i)
        if (bones[i].Parent == parent)
            AddBones(AddObject(holder, bones[i].Name, bones[i].Position)
                         .SetAttribute("rotation", ToText(bones[i].Rotation.EulerAngles()))
                         .SetAttribute("scale", ToText(bones[i].Scale)),
                     bones, i);
}

XmlElement FurnitureTemplate(PropWriter& writer, const Prop& prop, const std::string& name,
                             std::optional<Vector3> footprint)
{
    // The model must stay the first child, since Write looks there for the figure's part.
    XmlElement root{.Name = "Object", .Children = {writer.AddModel(prop, name, name)}};
    writer.AddRig(prop, root);
    const Bounds seen = prop.CalculateBounds();
    // Small pieces get at least 0.6 by 0.06 by 0.06 about their centre.
    AddBoxCollider(root, "Touch", "Default",
                   {seen.Center, Vector3::Max(seen.Size(), {0.6f, MinTouchHeight, MinTouchHeight})});
    // Without a footprint nothing blocks the way. A prop's own Obstacle comes first; otherwise a 2
    // by 1 footprint gives a box of 1.7 by 1 by 0.7 standing on the floor, 0.15 in from each edge.
    if (footprint)
        AddBoxCollider(root, "Collider", "Obstacle",
                       prop.Obstacle.value_or(Bounds(Vector3::Up / 2, *footprint + Vector3{-0.3f, 1, -0.3f})));
    return root;
}

const Maker furniture("furniture", [](Plan& plan) {
    const auto workshop = std::make_shared<const Workshop>(plan);
    for (const Row& row : plan.Sheet("Furni"))
        plan.Add("furniture/" + row.Text("FurnitureName"),
                 [=](Output& output) { FurniturePiece(*workshop, row).Write(output); });
    plan.Add("furniture/placeholder", [=](Output& output) {
        const std::string name = "FurniturePlaceHolder";
        PropWriter writer(workshop->Sketches, "Models/" + name);
        writer.AddTemplate(name, FurnitureTemplate(writer, workshop->Build(name), name, Vector3{1, 0, 1}));
        output.Loose = writer.Written();
    });
});

} // namespace

FurniturePiece::FurniturePiece(const Workshop& workshop, const Row& row)
    : _workshop(workshop), _name(row.Text("FurnitureName")), _resourcePath(row.Text("ResourcePath")),
      _footprint{float(row.Integer("SizeX")), 0, float(row.Integer("SizeZ"))},
      _blocksTheWay(row.Integer("OccupiedLayer") == 0), _prop(workshop.Build(_name))
{
    // A code such as "Red#FF0000" gives a variation whose name ends in "_Red", tinted #FF0000.
    // Cells that do not split in two at "#" are skipped, so a variation's index counts the usable
    // codes, not the columns.
    for (int i = 1; i <= MaxVariations; ++i)
        if (const auto code = Strings::Split(row.Text(fmt::format("ColorCode{}", i)), '#'); code.size() == 2)
            _variations.push_back(
                {_name + "_" + code[0], _prop.TintTexture(workshop.Sketches, Color::Parse("#" + code[1]))});
    if (const Prop::Marker* figure = FindFigure(_prop))
        _bones = AddFigure(_prop, *figure, workshop.MannequinPose);
}

void FurniturePiece::Stage(Studio& studio, const Matrix4& placement, size_t variation) const
{
    // An index without a variation throws.
    _prop.Stage(studio, _workshop.Sketches, _variations.at(variation).Texture, placement);
}

void FurniturePiece::Write(Output& output) const
{
    PropWriter writer(_workshop.Sketches, _resourcePath);
    std::string textures;
    for (const Variation& variation : _variations)
        textures += (textures.empty() ? "" : ", ") + writer.AddTexture(variation.Name, variation.Texture);
    // The material starts with the first texture in the list. With a single texture there is no
    // comma, and substr takes the whole name.
    writer.SetTintMaterial(writer.AddMaterial(_name + "_L01", textures.substr(0, textures.find(','))), true);

    XmlElement root = FurnitureTemplate(writer, _prop, _name, _blocksTheWay ? std::optional(_footprint) : std::nullopt);
    // The bones go inside the figure's own part, so they move with it.
    if (!_bones.empty())
        for (XmlElement& part : root.Children.at(0).Children)
            if (part.AttributeOr("name") == FigurePart)
                AddBones(part, _bones, -1);
    root.AddChild("VornRootComponent").SetAttribute("textures", textures);
    writer.AddTemplate(_resourcePath, root);
    writer.Bundle(ArchiveNameOf(_resourcePath), output);

    // Shows the first variation, without a room around it.
    Studio studio;
    Stage(studio);
    const Image thumbnail = studio.Render(ThumbnailShot());
    output.Bundled["Images/2x/Furniture/icon/" + _name + ".png"] = thumbnail.EncodePng();
    output.Preview("furniture", fmt::format("{} {}", _name, _prop.TriangleCount()), thumbnail);
}

Shot FurniturePiece::ThumbnailShot() const
{
    const Bounds bounds = _prop.CalculateBounds();
    // A lowest point above 0.2 means that the piece hangs, and it is seen almost level and more
    // from the front. A rug with its top at 0.02 lies, and is seen from 45 degrees up; anything
    // else from 22.
    const bool hangs = bounds.Min().Y > 0.2f, lies = bounds.Max().Y < 0.1f;
    return {.Width = 192, .Height = 192, .Yaw = hangs ? 192.0f : 212.0f, .Pitch = hangs ? 4.0f : lies ? 45.0f : 22.0f};
}

} // namespace Art
