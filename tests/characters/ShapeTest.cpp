#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "characters/rig/MeshHelper.h"
#include "characters/rig/MorphComponent.h"
#include "engine/render/MeshRenderer.h"
#include "support/engine/EngineTest.h"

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
