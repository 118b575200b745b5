/*
 * Builds the stage that the character tests share: body and head packages made of boxes, a camera
 * in front of them, a package service and one undressed doll. SetUp writes the packages to disk
 * before the service exists, and SpawnDoll then assembles a figure from them. The helpers make
 * garments, paint layers and catalogue rows, and At reads back the colour seen at a point of the
 * world.
 */
#include "DollTest.h"

#include "data/catalogue/AppLibrary3DLayerConflict.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Lighting.h"

#include "runtime/io/File.h"

#include <filesystem>

using namespace Korrin::Services;

namespace {

// A package with the model and one plain picture called cloth, the name that Box gives its parts.
Art::PackageWriter PackageOf(const Art::Model& model, Color color = Color::White)
{
    Art::PackageWriter package;
    package.SetModel(model);
    package.AddImage("cloth", Image(8, 8, Color32::From(color)));
    return package;
}

}

void DollTest::SetUp()
{
    PlayerDataTest::SetUp();
    // What lies on layer 1 takes off layers 1 and 2, but not the other way round.
    for (const int layer : {1, 2})
        Add<DB::AppLibrary3DLayerConflict>([&](auto& rule) {
            rule.AppLibrary3DLayerConflictId = rule.AppLibrary3DLayer2Id = layer;
            rule.AppLibrary3DLayer1Id = 1;
        });

    // The number after a bone's name is the index of its parent: the toes hang from the pelvis at
    // index 1, the others from the root at 0.
    Save(AssetVornService::BodyVornFileName(),
         PackageOf({
             .Bones = {{"Bip01"},
                       {"Bip01 Pelvis", 0, Legs},
                       {"Bip01 Spine", 0, Torso},
                       {"Bip01 R Hand", 0, Hand},
                       {"Bip01 Head", 0, Face},
                       {"Bip01 L Toe0", 1},
                       {"Bip01 R Toe0", 1}},
             .Parts = {Box(Torso, 0.4f, "Bip01 Spine", "body"), Box(Hand, 0.2f, "Bip01 R Hand", "UpperLimbs"),
                       Box(Legs, 0.4f, "Bip01 Pelvis", "LowerLimbs")},
         }));

    Art::ModelPart face = Box({}, 0.3f, "dummy_head", "head_Material");
    // The morph doubles the width of the face, whose side moves from 0.15 to 0.3. A point at 0.26
    // is therefore covered only when the shape is on.
    face.Morphs = {{"JawWidth", face.Mesh.Positions}};
    for (Vector3& position : face.Morphs[0].Positions)
        position.X *= 2;
    Art::ModelPart eye = Box(Eye - Face, 0.08f, "dummy_head", "eye_color_L");
    // Box binds its vertices around the bone itself, which would put the eye in the middle of the
    // head. The identity keeps its offset from the face.
    eye.Mesh.BindPoses = {Matrix4::Identity};
    Art::ModelPart rightEye = Box(RightEye - Face, 0.08f, "dummy_head", "eye_color_R");
    rightEye.Mesh.BindPoses = {Matrix4::Identity};
    Art::PackageWriter head = PackageOf({.Bones = {{"dummy_head"}}, .Parts = {face, eye, rightEye}});
    head.AddImage("eye_map", Image(8, 8, {204, 204, 204, 255}));
    head.Definition.SetAttribute("parentNode", "Bip01 Head");
    Save(AssetVornService::HeadVornFileName(), head);

    Screen::SetSize(128, 128);
    // Light that is white from above and below, with a black key light, lets a surface show its
    // own colour whichever way it faces.
    Lighting::Current() = {.Sky = Color::White, .Ground = Color::White, .Key = Color::Black};
    // An orthographic size of 1 shows two units over 128 pixels, that is 64 pixels a unit. From a
    // height of 1 the camera sees heights 0 to 2, which holds the whole figure.
    View =
        Spawn(
            R"(<Object position="0, 1, -5"><Camera orthographic="true" orthographicSize="1" backgroundColor="#000000"/></Object>)")
            ->GetComponent<Camera>();
    Packages = SceneObject::Create("Game")->AddComponent<AssetVornService>();
    Doll = SpawnDoll();
}

Handle<EquipmentController> DollTest::SpawnDoll()
{
    const auto character = SceneObject::Create("Doll")->AddComponent<Vessa::Vorn::CharacterComponent>();
    character->SetBody(Packages->SpawnBody());
    character->SetHead(Packages->SpawnHead());
    character->Body()->GetObject()->SetActive(true);
    character->Head()->GetObject()->SetActive(true);
    const auto equipment = character->AddComponent<EquipmentController>();
    equipment->SetQuality(EquipmentController::EquipmentQualityEnum::BOUTIQUE);
    equipment->AssetVornService = Packages;
    equipment->CharacterComponent = character;
    return equipment;
}

// The depth is dropped, so the answer is the colour of whatever is drawn in front at that pixel,
// such as a garment over the body.
Color32 DollTest::At(Vector3 point) const
{
    const Vector3 pixel = View->WorldToScreenPoint(point);
    return Graphics::ReadPixels({pixel.X, pixel.Y, 1, 1}).At(0, 0);
}

Art::ModelPart DollTest::Box(Vector3 center, float size, const std::string& bone, const std::string& material)
{
    MeshData mesh;
    mesh.Append(MeshData::Cube(), Matrix4::TRS(center, {}, Vector3::One * size));
    // Every vertex follows the one bone with full weight. The bind pose takes the centre away
    // again, so the box lies around the bone wherever the bone moves.
    mesh.BoneWeights.assign(mesh.Positions.size(), {{0}, {1}});
    mesh.BindPoses = {Matrix4::Translate(-center)};
    return {material + " mesh", mesh, {bone}, material, material.starts_with("eye") ? "" : "cloth"};
}

Art::PackageWriter DollTest::Garment(Vector3 center, const std::string& bone, Color color)
{
    // At 0.45 the garment is a little larger than the body's boxes of 0.4 and hides them.
    return PackageOf({.Parts = {Box(center, 0.45f, bone, "garment")}}, color);
}

Art::PackageWriter DollTest::Layer(const std::string& material, Color color)
{
    Image image(8, 8);
    // Only four of the eight rows are painted. The base shows through the others, so one layer
    // gives both a painted and a bare point to look at.
    image.Paste(Image(8, 4, Color32::From(color)), 0, 0);
    Art::PackageWriter package;
    package.AddImage("paint", image);
    package.AddBlendLayer(material, "paint");
    return package;
}

void DollTest::Save(const std::string& path, const Art::PackageWriter& package)
{
    const std::filesystem::path file = std::filesystem::path(Paths()->StreamingAssetsPath()) / path;
    std::filesystem::create_directories(file.parent_path());
    File::WriteAllBytes(file, package.Finish());
}

Ptr<DB::Item> DollTest::AddItem(int category, int layer, const std::optional<Art::PackageWriter>& package)
{
    const Ptr<DB::Item> item = Add<DB::Item>([&](DB::Item& row) {
        // One fresh number, from 101 up, serves as the id of the item, its model and its texture.
        // Items therefore never share a package file, whose name is taken from the row.
        row.ItemId = row.AppLibrary3DAssetId = row.AppLibrary3DTextureId = ++_lastId;
        row.AssetType = "vorn";
        row.CategoryId = category;
        row.ConflictLayerId1 = layer;
    });
    if (package)
        Save(item->VornFileName(), *package);
    return item;
}

Ptr<DB::Item> DollTest::AddJsonItem(int category, const std::string& type, const std::string& data)
{
    return Add<DB::Item>([&](DB::Item& row) {
        row.ItemId = row.AppLibraryJsonAssetId = ++_lastId;
        row.AssetType = "json";
        row.CategoryId = category;
        row.JsonType = type;
        row.JsonData = data;
    });
}
