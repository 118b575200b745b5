/*
 * Pins how a path string is cut into names and folder, how a sub-mesh is cut out, how recorded
 * curves become a clip, and how an object is wrapped for placing. Part and Block build the meshes
 * that the fixture's tests hand to a TalikoStagepiece, whose constructor sorts the hierarchy into
 * root, container and positioner. Colliders, spots and flat meshes are then asked of that piece,
 * and several of these calls find what an earlier one made, so their order within a test matters.
 * Frames are run where the result of a removal is read.
 */
#include "device/StoredSettings.h"
#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Error.h"
#include "support/engine/EngineTest.h"
#include "world/placeable/AnimationData.h"
#include "world/placeable/MeshExtension.h"
#include "world/placeable/TalikoStagepiece.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

TEST(PathInfoTest, SplitsAtBackslashesOnly)
{
    // The extension comes back in lower case, while both names keep the case of the path.
    const PathInfo chair(R"(C:\models\chair.FBX)");
    EXPECT_EQ(chair.FileNameWithExt, "chair.FBX");
    EXPECT_EQ(chair.FileNameNoExt, "chair");
    EXPECT_EQ(*chair.Extension, "fbx");
    EXPECT_EQ(chair.Type, PathInfo::PathType::File);
    EXPECT_EQ(*chair.Directory, R"(C:\models\)");

    // The folder is what remains once the file name is erased wherever it occurs. Both copies of
    // chair.fbx go here, which leaves the two separators side by side.
    EXPECT_EQ(*PathInfo(R"(C:\chair.fbx\chair.fbx)").Directory, R"(C:\\)") << "every copy of the name goes";
    // The short name ends at the first dot and the extension begins after the last, so for a.b.c
    // the middle part is in neither.
    const PathInfo dots(R"(D:\a.b.c)");
    EXPECT_EQ(dots.FileNameNoExt, "a");
    EXPECT_EQ(*dots.Extension, "c");
    // Without a backslash the whole text is the file name. The folder is then set but empty,
    // unlike that of an empty path, which is not set at all.
    EXPECT_EQ(*PathInfo("models/chair.png").Directory, "") << "a slash is part of a name";
    EXPECT_EQ(*PathInfo(R"(C:\models\)").Directory, R"(C:\models\)") << "a path that ends in a separator is its folder";
    const PathInfo empty("");
    EXPECT_EQ(empty.Type, PathInfo::PathType::Directory);
    EXPECT_FALSE(empty.Extension || empty.Directory);
    // Stepping back takes the last name away together with the separator before it, so the result
    // has no backslash at its end.
    EXPECT_EQ(PathInfo(R"(C:\models\chairs)").StepBack(1), R"(C:\models)");
}

class PlaceableTest : public EngineTest {
protected:
    /// A quad of one or more materials, each a triangle pair.
    static Handle<SceneObject> Part(const std::string& name, int materials, const Handle<Transform>& parent)
    {
        MeshData data;
        for (int index = 0; index < materials; ++index) {
            // Each quad has four vertices of its own, so its indices start at the number of
            // vertices so far. The second material has first = 4 and the triangles 4, 6, 5 and 6,
            // 7, 5.
            const int first = int(data.Positions.size());
            const float x = float(index);
            data.Positions.insert(data.Positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x + 1, 1, 0}});
            data.Uv.insert(data.Uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            data.Normals.insert(data.Normals.end(), 4, Vector3::Back);
            data.SubMeshes.push_back({first, first + 2, first + 1, first + 2, first + 3, first + 1});
        }
        const Handle<SceneObject> object = SceneObject::Create(name, parent);
        // The data is moved into the mesh and must not be read after this line.
        const Handle<Mesh> mesh = NewThing<Mesh>(std::move(data));
        mesh->SetName(name);
        object->AddComponent<MeshFilter>()->SharedMesh = mesh;
        const auto renderer = object->AddComponent<MeshRenderer>();
        // There is one material for each sub-mesh, in the same order, so a part of three materials
        // also has three sub-meshes.
        for (int index = 0; index < materials; ++index)
            renderer->SharedMaterials.push_back(NewThing<Material>("Diffuse"));
        return object;
    }

    /// A box of the given size standing on the origin.
    static Handle<SceneObject> Block(Vector3 size)
    {
        const Handle<SceneObject> block = Part("Block", 1, {});
        MeshData& data = block->GetComponent<MeshFilter>()->SharedMesh->Edit();
        data = MeshData::Cube();
        // Adding half a unit before scaling puts the bottom at height 0. At a height of 0.8, a
        // corner at -0.5 goes to 0 and one at 0.5 goes to 0.8. Only the positions are scaled, not
        // the normals.
        for (Vector3& position : data.Positions)
            position = Vector3{position.X * size.X, (position.Y + 0.5f) * size.Y, position.Z * size.Z};
        return block;
    }
};

TEST_F(PlaceableTest, SubMeshKeepsOnlyTheVerticesItUses)
{
    MeshData data;
    // Each vertex carries its own number in X and a tenth of it in red, so a vertex copied to
    // another place can still be told apart.
    for (int index = 0; index < 10; ++index) {
        data.Positions.push_back({float(index), 0, 0});
        data.Colors.push_back({index / 10.f, 0, 0, 1});
    }
    data.SubMeshes = {{0, 1, 3}, {5, 7, 9, 9, 7, 2}};
    const Handle<Mesh> mesh = NewThing<Mesh>(std::move(data));
    const Handle<Mesh> cut = MeshExtension::GetSubmesh(*mesh, 1);
    ASSERT_TRUE(cut);
    // Vertices are numbered anew in the order in which the sub-mesh first meets them: 5, 7, 9 and
    // 2 become 0, 1, 2 and 3. New vertex 3 is therefore old vertex 2, and new colour 1 is the 0.7
    // of old vertex 7.
    EXPECT_THAT(cut->Data().SubMeshes, ElementsAre(ElementsAre(0, 1, 2, 2, 1, 3)));
    ASSERT_EQ(cut->Data().Positions.size(), 4u);
    EXPECT_FLOAT_EQ(cut->Data().Positions[3].X, 2);
    EXPECT_FLOAT_EQ(cut->Data().Colors[1].R, 0.7f);
    // A stream that the source mesh lacks stays empty in the cut instead of being filled.
    EXPECT_TRUE(cut->Data().Uv.empty());
    // An index outside the two sub-meshes gives an empty handle and does not throw.
    EXPECT_FALSE(MeshExtension::GetSubmesh(*mesh, -1));
    EXPECT_FALSE(MeshExtension::GetSubmesh(*mesh, 2));
}

TEST_F(PlaceableTest, RecordedCurvesBecomeAClip)
{
    const Handle<SceneObject> object = SceneObject::Create("Door");
    const auto data = object->AddComponent<AnimationData>();
    data->pathName = "Frame";
    EXPECT_EQ(data->RelativePath(), "Frame");
    data->pathName = "Frame/Leaf";
    // A path without a slash comes back as it is; with one, the part before the slash is repeated
    // in front of the whole.
    EXPECT_EQ(data->RelativePath(), "Frame/Frame/Leaf");
    data->AnimationName = "Open";
    data->AddCurve("localPosition.y", Curve::Linear(0, 0, 1, 2));
    // A property has one curve at most. A second under the same name is refused, not put in place
    // of the first.
    EXPECT_THROW(data->AddCurve("localPosition.y", Curve()), KeyError);

    const auto copy = SceneObject::Create("Copy")->AddComponent<AnimationData>();
    copy->CopyFrom(*data);
    EXPECT_EQ(copy->FrameList.at("localPosition.y"), data->FrameList.at("localPosition.y")) << "frames are shared";
    // Copying adds to the curves already there, so the second copy meets the key that the first
    // one brought.
    EXPECT_THROW(copy->CopyFrom(*data), KeyError);

    const Handle<Animation> animation = data->ToAnimation();
    ASSERT_TRUE(animation->Clip);
    EXPECT_EQ(animation->Clip->Name(), "Open");
    EXPECT_FALSE(animation->PlayAutomatically);
    // The curve goes from value 0 at time 0 to value 2 at time 1. The length is the time of the
    // last key and not its value.
    EXPECT_FLOAT_EQ(animation->Clip->Length(), 1);
    // Even without any curve the animation gets its one clip.
    EXPECT_EQ(SceneObject::Create("Empty")->AddComponent<AnimationData>()->ToAnimation()->ClipCount(), 1);
}

TEST_F(PlaceableTest, EachKindOfFileGetsRootContainerAndPositioner)
{
    const Handle<SceneObject> picture = Part("Poster", 1, {});
    // Without a path nothing tells the kind of file. The object becomes its own positioner, and
    // two new objects are put above it: the container, and the root that takes its name.
    const TalikoStagepiece unknown(picture, nullptr);
    EXPECT_EQ(unknown.Type, TalikoStagepiece::FileType::UNKNOWN);
    EXPECT_EQ(unknown.Positioner, picture);
    EXPECT_EQ(picture->GetTransform()->Parent(), unknown.Container->GetTransform());
    EXPECT_EQ(unknown.Container->GetTransform()->Parent(), unknown.Root->GetTransform());
    EXPECT_EQ(unknown.Root->Name(), "Poster");

    // A model's parts of several materials are split into one part for each.
    const Handle<SceneObject> model = SceneObject::Create("Shelf");
    const Handle<SceneObject> parts = SceneObject::Create("Parts", model->GetTransform());
    Part("Boards", 2, parts->GetTransform());
    Part("Doors", 3, parts->GetTransform());
    Part("Plinth", 1, parts->GetTransform());
    SceneObject::Create("Loc_Top", parts->GetTransform());
    SceneObject::Create("Loc_Bottom", parts->GetTransform());
    // The name contains the letters "loc" but is no locator, so the list below must hold two
    // entries and not three.
    SceneObject::Create("block", parts->GetTransform());
    const PathInfo file(R"(C:\models\Shelf.fbx)");
    // For this kind the model itself serves as the container and its child as the positioner, so
    // only a root is added above.
    const TalikoStagepiece shelf(model, &file);
    EXPECT_EQ(shelf.Type, TalikoStagepiece::FileType::FBX);
    EXPECT_EQ(shelf.Container, model);
    EXPECT_EQ(shelf.Positioner, parts);
    EXPECT_EQ(model->GetTransform()->Parent(), shelf.Root->GetTransform());
    ASSERT_TRUE(parts->GetTransform()->Find("Boards/Boards.1"));
    EXPECT_FALSE(parts->GetTransform()->Find("Boards")->GetObject()->GetComponent<MeshFilter>())
        << "the split child is gone, a group of its name holds the parts";
    ASSERT_TRUE(parts->GetTransform()->Find("Doors/Doors.2"));
    EXPECT_TRUE(parts->GetTransform()->Find("Plinth")) << "one material stays as it is";
    // Two boards, three doors and the one plinth make six renderers, each with a single material.
    EXPECT_EQ(shelf.MeshRendererAry.size(), 6u);
    ASSERT_EQ(shelf.LocatorList.size(), 2u);
    // Loc_Bottom was created after Loc_Top but is listed first, so the list does not follow the
    // order of the children.
    EXPECT_EQ(shelf.LocatorList[0]->Name(), "Loc_Bottom");

    // Materials are the object's unlit one, with its first texture.
    for (const auto& renderer : shelf.MeshRendererAry)
        EXPECT_EQ(renderer->SharedMaterial(), shelf.DefaultMaterial);
    EXPECT_EQ(shelf.DefaultMaterial->GetShader(), TalikoStagepiece::DefaultShader());

    const Handle<SceneObject> saved = SceneObject::Create("Saved");
    const Handle<SceneObject> inner = SceneObject::Create("Inner", saved->GetTransform());
    const Handle<SceneObject> lowest = SceneObject::Create("Lowest", inner->GetTransform());
    const PathInfo savedFile(R"(C:\Saved.tgo)");
    // A saved object already has its levels: it is taken as the root, and the positioner is found
    // two levels down.
    const TalikoStagepiece restored(saved, &savedFile);
    EXPECT_EQ(restored.Root, saved);
    EXPECT_EQ(restored.Positioner, lowest);
    // Without children there is no level to take as the positioner, and the constructor refuses
    // the object.
    EXPECT_THROW(TalikoStagepiece(SceneObject::Create("Bare"), &savedFile), ArgumentError);
}

TEST_F(PlaceableTest, ShadersFollowTextureNamesAndTheTag)
{
    TalikoStagepiece rug(Part("Rug", 1, {}), nullptr);
    // The texture name decides here: the piece has no tag yet, and the same call without the
    // ending gives the default shader.
    EXPECT_EQ(rug.GetTextureShader("floor_alpha", true), TalikoStagepiece::TransparentShader());
    EXPECT_EQ(rug.GetTextureShader("floor", true), TalikoStagepiece::DefaultShader());
    rug.SetTag(TalikoStagepieceTag::rug);
    EXPECT_EQ(rug.GetTextureShader("floor", true), TalikoStagepiece::RugShader());
    // The cutout setting outranks the tag: the piece is still tagged as a rug, yet no longer gets
    // the rug shader.
    rug.SetIsTransparentCutout(true);
    EXPECT_EQ(rug.GetTextureShader("floor", true), TalikoStagepiece::TransparentCutoutShader());

    rug.RemoveUnnecessaryComponents();
    RunFrames();
    EXPECT_EQ(rug.Tag(), TalikoStagepieceTag::none) << "a fresh tag";
}

TEST_F(PlaceableTest, CellsOfASize)
{
    // Sizes round to the nearest whole cell, and a half goes up: 2.5 gives 3. A size of 0.1 would
    // round to 0, but a piece takes up at least one cell.
    const std::pair<float, int> cases[] = {{2.2f, 2}, {2.7f, 3}, {2.5f, 3}, {3.15f, 3}, {0.1f, 1}, {1, 1}};
    for (const auto& [size, cells] : cases)
        EXPECT_EQ(TalikoStagepiece::CellCount(size), cells) << size;
}

TEST_F(PlaceableTest, CollidersFitTheGridAndTheModel)
{
    TalikoStagepiece table(Block({1.9f, 0.8f, 0.9f}), nullptr);
    const Handle<BoxCollider> touch = table.GetTouchCollider(true);
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->GetObject()->Name(), "Touch");
    EXPECT_FALSE(touch->IsTrigger);
    // The touch box takes whole cells: 1.9 by 0.8 by 0.9 becomes 2 by 1 by 1. Its centre lies at
    // half its height, so that it stands on the floor.
    EXPECT_EQ(touch->Size, (Vector3{2, 1, 1}));
    EXPECT_EQ(touch->Center, (Vector3{0, 0.5f, 0}));
    // The collider made by the first call is found again; no second one is made.
    EXPECT_EQ(table.GetTouchCollider(false), touch);
    EXPECT_EQ(table.TouchCollider, touch);

    const Handle<BoxCollider> obstacle = table.GetPathFindingCollider(true);
    EXPECT_TRUE(obstacle->IsTrigger);
    // Unlike the touch box, the obstacle keeps the model's own height of 0.8, with its centre at
    // half of that.
    EXPECT_NEAR(obstacle->Size.Y, 0.8f, 1e-5f);
    EXPECT_NEAR(obstacle->Center.Y, 0.4f, 1e-5f);
    EXPECT_EQ(obstacle->GetObject()->Layer(), Layers::Find("Obstacle"));

    // A touch collider that the art brings is found, and is not taken for one made here.
    TalikoStagepiece chair(Block({0.9f, 0.8f, 0.9f}), nullptr);
    // An object named Touch under the root is enough for its collider to be taken as the piece's
    // own.
    const Handle<SceneObject> own = SceneObject::Create("Touch", chair.Root->GetTransform());
    const Handle<BoxCollider> brought = own->AddComponent<BoxCollider>();
    EXPECT_EQ(chair.GetTouchCollider(true), brought);
    EXPECT_FALSE(chair.TouchCollider);
}

TEST_F(PlaceableTest, SpotsRingTheFootprintAndFaceIt)
{
    TalikoStagepiece stool(Block({0.9f, 0.5f, 0.9f}), nullptr);
    const Handle<SceneObject> marker = SceneObject::Create("Spot_07", stool.Root->GetTransform());
    EXPECT_EQ(stool.GetSpots().size(), 1u);
    // A footprint of one cell with a border of one cell on every side makes a grid of three by
    // three.
    ASSERT_EQ(stool.GeneratedSpots().size(), 3u);
    EXPECT_TRUE(stool.GeneratedSpots()[1][1]) << "the centre cell";
    EXPECT_TRUE(stool.CheckAndFillGeneratedSpots().empty()) << "built once";

    // Every cell but the centre is switched on, which leaves a ring of eight spots.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            stool.UpdateSpot(row, column, row != 1 || column != 1);
    RunFrames();
    const auto spots = stool.GetSpots();
    ASSERT_EQ(spots.size(), 8u);
    EXPECT_EQ(spots.front()->Name(), "Spot_01");
    EXPECT_EQ(spots.back()->Name(), "Spot_08");
    for (const Handle<Transform>& spot : spots) {
        // The stool stands on the origin, so the negated position of a spot points at the centre.
        // A dot product of 1 means that the spot looks exactly that way.
        const Vector3 toCentre = -spot->LocalPosition();
        EXPECT_NEAR(Vector3::Dot(spot->LocalRotation() * Vector3::Forward, toCentre.Normalized()), 1, 1e-4f)
            << spot->Name();
    }
    EXPECT_FALSE(marker) << "markers handed out are rebuilt";
}

TEST_F(PlaceableTest, RugsAndStickersGetFlatMeshes)
{
    TalikoStagepiece rack(Part("Rack", 1, {}), nullptr);
    rack.SetTag(TalikoStagepieceTag::rack);
    // A rack has nothing flat to show, but the empty mesh is still put into its filter.
    const Handle<Mesh> none = rack.CreateMesh(2, 3);
    EXPECT_TRUE(none->Data().Positions.empty());
    EXPECT_EQ(rack.Root->GetComponentInChildren<MeshFilter>()->SharedMesh, none);

    TalikoStagepiece rug(Part("Rug", 1, {}), nullptr);
    rug.SetTag(TalikoStagepieceTag::rug);
    const Handle<Mesh> flat = rug.CreateMesh(2, 3);
    // The quad is centred, so its last corner lies at half of 2 by 3. The root moves by the same
    // half, which brings the opposite corner to the origin in X and Z, and rises by 0.001.
    EXPECT_EQ(flat->Data().Positions[3], (Vector3{1, 0, 1.5f}));
    EXPECT_EQ(rug.Root->GetTransform()->LocalPosition(), (Vector3{1, 0.001f, 1.5f}));

    TalikoStagepiece sticker(Part("Sticker", 1, {}), nullptr);
    sticker.SetTag(TalikoStagepieceTag::wallstickers);
    const Handle<Mesh> sides = sticker.CreateMesh(1, 2);
    // A sticker has two quads of four vertices. The second begins at index 4 and faces back; its
    // height runs from 0 to the full 2, while its width is centred.
    ASSERT_EQ(sides->Data().Positions.size(), 8u);
    EXPECT_EQ(sides->Data().Positions[6], (Vector3{-0.5f, 2, -0.485f}));
    EXPECT_EQ(sides->Data().Normals[4], Vector3::Back);
}

TEST_F(PlaceableTest, RemembersTheFoldersLastUsed)
{
    PathInfo::SetLOAD_PATH(R"(C:\models\chairs)");
    EXPECT_EQ(PathInfo::LOAD_PATH(), R"(C:\models)") << "a folder is stored as its parent";
    EXPECT_EQ(PathInfo::SAVE_PATH(), R"(C:\models)") << "until one is saved to";
    PathInfo::SetSAVE_PATH(R"(C:\out\table.tgo)");
    // A path to a file is kept whole, where the folder given above was cut down to its parent.
    EXPECT_EQ(PathInfo::SAVE_PATH(), R"(C:\out\table.tgo)");
    // The fallback checked above needs SAVE_PATH to be unset, so neither key may stay behind for a
    // later run.
    StoredSettings::DeleteKey("LOAD_PATH");
    StoredSettings::DeleteKey("SAVE_PATH");
}

}
