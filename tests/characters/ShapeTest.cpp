#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "characters/rig/MeshHelper.h"
#include "characters/rig/MorphComponent.h"
#include "characters/rig/SkinBindComponent.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/ClassInfo.h"
#include "support/engine/EngineTest.h"

#include <numbers>

using namespace Vessa::Vorn;

TEST(MorphTest, AChannelPassesThroughItsTargets)
{
    const auto target = [](Vector3 position) { return MorphTarget{New<std::vector<Vector3>>(1, position)}; };
    const std::vector<Vector3> base{{1, 0, 0}};
    const auto at = [&](MorphChannel channel, float value) {
        channel.ParameterValue = value;
        std::vector<Vector3> result = base;
        channel.Displace(result, base);
        return result[0];
    };
    const MorphChannel straight{"a", {100}, {target({3, 0, 0})}};
    EXPECT_EQ(at(straight, 150), (Vector3{4, 0, 0}));
    const MorphChannel curved{"b", {50, 100}, {target({2, 1, 0}), target({3, 0, 0})}};
    const std::pair<float, Vector3> cases[] = {
        {-5, {1, 0, 0}}, {25, {1.40625f, 0.6875f, 0}}, {50, {2, 1, 0}}, {75, {2.59375f, 0.6875f, 0}}, {120, {3, 0, 0}}};
    for (const auto& [value, position] : cases)
        EXPECT_EQ(at(curved, value), position) << value << ": " << at(curved, value).ToString();
    // Targets beyond the slider's end: at 115 the value is held at 100, ten short of the second stretch's start, and
    // the curve is followed back that far.
    const MorphChannel beyond{"c", {110, 120}, {target({2, 1, 0}), target({3, 0, 0})}};
    EXPECT_EQ(at(beyond, 115), (Vector3{-0.5f, -1, 0}));
    EXPECT_ANY_THROW(at({}, 50));
}

TEST(MeshHelperTest, SubdivisionSharesThePointsOnAnEdge)
{
    const std::tuple<int, int, int> cases[] = {{1, 4, 2}, {2, 9, 8}, {3, 16, 18}, {5, 49, 72}};
    for (const auto& [level, vertices, triangles] : cases) {
        MeshData quad = MeshData::Quad();
        MeshHelper::Subdivide(quad, level);
        quad.Validate();
        EXPECT_EQ(quad.Positions.size(), vertices);
        EXPECT_EQ(quad.TriangleCount(), triangles);
    }
}

TEST(MeshHelperTest, NormalsAndSmoothingSeeSplitVerticesAsOne)
{
    MeshData cube = MeshData::Cube();
    MeshHelper::RecalculateNormals(cube, 60);
    EXPECT_EQ(cube.Normals, MeshData::Cube().Normals);
    MeshHelper::RecalculateNormals(cube, 100);
    EXPECT_GT(Vector3::Dot(cube.Normals[0], cube.Positions[0].Normalized()), 0.9f);

    const float shrunk = MeshHelper::LaplacianFilter(cube.Positions, cube.Triangles())[0].Magnitude();
    EXPECT_LT(shrunk, cube.Positions[0].Magnitude() / 2);
    EXPECT_GT(MeshHelper::HcFilter(cube.Positions, cube.Positions, cube.Triangles(), 0, 0.5f)[0].Magnitude(),
              shrunk * 1.5f);
}

// Neighbours are found by approximate equality of positions: split copies of one corner gather their fans, while a
// corner three millionths away, which five decimals would weld, stays apart.
TEST(MeshHelperTest, NeighboursAreThoseOfApproximatelyEqualPositions)
{
    const std::vector<Vector3> positions{{0, 0, 0},  {1, 0, 0},  {0, 1, 0},         {0, 0, 0},
                                         {-1, 0, 0}, {0, -1, 0}, {0.000003f, 0, 0}, {0, 0, 1}};
    const std::vector<int> triangles{0, 1, 2, 4, 3, 5, 6, 7, 1};
    EXPECT_EQ(MeshHelper::FindAdjacentNeighbors(positions, triangles, {0, 0, 0}),
              (std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}))
        << "a middle corner's neighbours are the first and the last";
    EXPECT_EQ(MeshHelper::FindAdjacentNeighborIndexes(positions, triangles, {0.000003f, 0, 0}), (std::vector{7, 1}));
    EXPECT_TRUE(MeshHelper::IsVertexExist(positions, {1.0000005f, 0, 0}));
    EXPECT_FALSE(MeshHelper::IsVertexExist(positions, {0.000002f, 0, 0}));

    // A fan of six around the middle: each ring neighbour comes twice and the mean is the middle; a ring vertex has
    // the middle twice and its two ring neighbours once each.
    std::vector<Vector3> fan{{0, 0, 0}};
    std::vector<int> spokes;
    for (int i = 0; i < 6; ++i) {
        fan.push_back({std::cos(i * std::numbers::pi_v<float> / 3), std::sin(i * std::numbers::pi_v<float> / 3), 0});
        spokes.insert(spokes.end(), {0, 1 + i, 1 + (i + 1) % 6});
    }
    const std::vector<Vector3> smoothed = MeshHelper::LaplacianFilter(fan, spokes);
    EXPECT_LT(smoothed[0].Magnitude(), 1e-6f);
    EXPECT_EQ(MeshHelper::FindAdjacentNeighbors(fan, spokes, fan[0]).size(), 12u);
    EXPECT_EQ(MeshHelper::FindAdjacentNeighbors(fan, spokes, fan[1]).size(), 4u);

    // With alpha and beta 1 the step lands on the reference, however far the positions lie from it: the blend of the
    // two is weighed, not stepped from one to the other, which would lose the reference to rounding.
    const std::vector<Vector3> far{{1e8f, 0, 0}, {0, 1, 0}, {0, 0, 1}}, reference{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(MeshHelper::HcFilter(far, reference, {0, 1, 2}, 1, 1)[0], reference[0]);
}

using SkinBindToolTest = EngineTest;
using MorphComponentTest = EngineTest;

// Values go to the channels of exactly their names, and a reset gives each channel back the value it came with.
TEST_F(MorphComponentTest, ValuesReachTheChannelsOfTheirExactNames)
{
    const auto morph = SceneObject::Create("Head")->AddComponent<MorphComponent>();
    morph->AddMorphChannel({.Name = "mouth_up"});
    morph->AddMorphChannel({.Name = "Nose", .ParameterValue = 20});
    morph->AddMorphChannel({.Name = "Nose", .ParameterValue = 70});
    const auto value = [&](const char* name) { return morph->MorphChannels.at(name).ParameterValue; };
    morph->SetMorphChannelParameters({{"mouth_up", 80}, {"nose", 10}, {"chin", 30}});
    EXPECT_EQ(value("mouth_up"), 80);
    EXPECT_EQ(value("Nose"), 20);
    morph->ResetMorphChannelParameters();
    EXPECT_EQ(value("mouth_up"), 50);
    EXPECT_EQ(morph->MorphChannels.size(), 2u);

    // The editor's command goes by its label.
    const MethodInfo* command = ClassInfo::Find("MorphComponent")->FindMethod("Reset Morph");
    ASSERT_TRUE(command);
    MeshData shape;
    shape.Positions = {{1, 0, 0}};
    const auto skin = morph->GetObject()->AddComponent<SkinnedMeshRenderer>();
    skin->SharedMesh = NewThing<Mesh>(shape);
    morph->Renderer = skin;
    morph->BaseVertices = New<std::vector<Vector3>>(shape.Positions);
    morph->MorphChannels.clear();
    morph->AddMorphChannel({.Name = "mouth_up", .Targets = {{New<std::vector<Vector3>>(1, Vector3{3, 0, 0})}}});
    morph->SetMorphChannelParameters({{"mouth_up", 80}});
    command->Call(Instance::Of(*morph));
    EXPECT_EQ(value("mouth_up"), 50);
    EXPECT_EQ(skin->SharedMesh->Data().Positions.at(0), (Vector3{2, 0, 0}));
    Destroy(skin->SharedMesh);
}

// Subdividing, smoothing and the tangents go to a copy that the renderer then shows; the package's mesh is untouched,
// and each later copy replaces the one before.
TEST_F(SkinBindToolTest, TheMeshCommandsShowAnEditedCopy)
{
    const Handle<SceneObject> object = SceneObject::Create("Dress");
    const auto skin = object->AddComponent<SkinnedMeshRenderer>();
    const Handle<Mesh> original = NewThing<Mesh>(MeshData::Quad());
    skin->SharedMesh = original;
    const auto tools = object->AddComponent<SkinBindComponent>();

    tools->SubdivideMesh();
    const Handle<Mesh> subdivided = skin->SharedMesh;
    EXPECT_NE(subdivided, original);
    EXPECT_EQ(subdivided->Data().Positions.size(), 9u);
    EXPECT_EQ(original->Data().Positions.size(), 4u);

    tools->RecalculateTangents();
    EXPECT_FALSE(subdivided) << "the earlier copy goes";
    EXPECT_EQ(skin->SharedMesh->Data().Tangents.size(), 9u);
    EXPECT_TRUE(original->Data().Tangents.empty());

    tools->SmoothMesh();
    EXPECT_EQ(skin->SharedMesh->Data().Positions.size(), 9u);
    EXPECT_EQ(original->Data().Positions, MeshData::Quad().Positions);
    Destroy(object);
    Destroy(original);
}

// The last source that has a name binds it; a call that binds nothing new leaves the renderer as it is.
TEST_F(SkinBindToolTest, BonesBindByNameFromTheLastSourceThatHasThem)
{
    const Handle<SceneObject> object = SceneObject::Create("Dress");
    const auto skin = object->AddComponent<SkinnedMeshRenderer>();
    const auto binding = object->AddComponent<SkinBindComponent>();
    binding->BoneNames = {"hip", "spine", "neck"};
    binding->ResetSkinBind();
    EXPECT_EQ(binding->GetUnappliedBones(), (std::vector{0, 1, 2}));

    skin->Bones.clear();
    binding->ApplySkinBind({});
    EXPECT_TRUE(skin->Bones.empty()) << "nothing was bound, so the renderer keeps its list";

    const auto source = [&](const std::string& name) {
        const auto root = SceneObject::Create(name)->AddComponent<VornRootComponent>();
        const Handle<SceneObject> bone = SceneObject::Create(name + " spine");
        root->Bones.insert_or_assign("spine", bone->GetTransform());
        return root;
    };
    const auto first = source("A"), second = source("B");
    binding->ApplySkinBind({first, second});
    EXPECT_EQ(binding->Bones[1], second->Bones.at("spine"));
    EXPECT_EQ(binding->GetUnappliedBones(), (std::vector{0, 2}));
    EXPECT_EQ(skin->Bones, binding->Bones);

    const Quaternion turn = Quaternion::Euler(30, 90, 10);
    const Matrix4 pose = Matrix4::TRS({1, 2, 3}, turn, Vector3::One);
    EXPECT_EQ(SkinBindComponent::PosFromMatrix(pose), (Vector3{1, 2, 3}));
    EXPECT_EQ(SkinBindComponent::QuaternionFromMatrix(pose), turn);
}

using BlockSetterTest = EngineTest;

TEST_F(BlockSetterTest, ItOverridesTheNamedSlotOrElseTheWholeRenderer)
{
    AddResource("Wood.material", "<Material/>");
    const auto root = Spawn(R"(<Object><MaterialPropertyBlockSetter targetMaterialName="Wood"/>
        <Model materials="shapes/Painted; Wood"/><Model materials="shapes/Painted"/></Object>)");
    const auto setter = root->GetComponent<MaterialPropertyBlockSetter>();
    setter->UpdateRendererList();
    setter->SetColor(Color::Red);
    EXPECT_TRUE(setter->Renderers.at(0)->GetPropertyBlock().IsEmpty());
    EXPECT_FALSE(setter->Renderers.at(0)->GetPropertyBlock(1).IsEmpty());
    EXPECT_FALSE(setter->Renderers.at(1)->GetPropertyBlock().IsEmpty());
    setter->Reset();
    EXPECT_TRUE(setter->Renderers.at(0)->GetPropertyBlock(1).IsEmpty());
}
