#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/io/TemporaryDirectory.h"
#include "world/ambience/AnimalPlayer.h"
#include "world/furniture/FurnitureView.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"

#include "ArtLaunch.h"
#include "Reference.h"

#include <benchmark/benchmark.h>

namespace {

/// The pieces of the first boutique, with their art from the archives.
std::vector<Ptr<DB::Furniture>> Kinds()
{
    std::vector<Ptr<DB::Furniture>> kinds;
    for (const auto& [id, name, x, z] : std::vector<std::tuple<int, std::string, int, int>>{
             {1, "Rack16", 3, 1}, {8, "Fitting1", 2, 2}, {16, "Register4", 3, 1}, {19, "Deco1Plant", 1, 1}}) {
        auto& furniture = *kinds.emplace_back(New<DB::Furniture>());
        furniture.FurnitureId = id;
        furniture.FurnitureName = name;
        furniture.BundleName = "Furniture." + name;
        furniture.ResourcePath = "Project/AssetBundles/Furniture/" + name;
        furniture.SizeX = x;
        furniture.SizeZ = z;
    }
    return kinds;
}

/// A floor of 40 by 40 squares with its layers, as a boutique's loading leaves it.
Handle<BaseGridSystem> StartBoutique(const std::string& dataFolder, const OccupiedBrushSettings& brushes)
{
    LaunchWithTheArt(dataFolder);
    for (const char* layer : {"Grid", "Wall", "Podium", "PhysicalObject", "Editable", "Obstacle", "RenderTransparent"})
        Layers::Define(layer);
    const auto grid = SceneObject::Create("Grid")->AddComponent<BaseGridSystem>();
    const auto matrix = SceneObject::Create("OccupiedMatrix", grid->GetTransform())->AddComponent<TileMatrix>();
    matrix->Resize(40, 40);
    grid->OccupiedMatrix = matrix;
    grid->Size = {40, 0, 40};
    grid->SetUpLayers(brushes);
    return grid;
}

/// Each piece as the scene shows it: its cell from the template, its view model, its footprint and its art.
std::vector<Handle<SceneObject>> ShowPieces(int count, const std::vector<Ptr<DB::Furniture>>& kinds)
{
    const auto cell = Resources::Require<SceneObject>("Views/World/FurnitureView");
    std::vector<Handle<SceneObject>> shown;
    for (int index = 0; index < count; ++index) {
        const auto& kind = kinds[index % kinds.size()];
        const auto row = New<DB::UserFurniture>();
        row->FurnitureId = kind->FurnitureId;
        row->Furniture = kind;
        row->PositionX = float(index % 10) * 4 + 2;
        row->PositionZ = float(index / 10) * 4 + 2;
        const auto piece = New<Korrin::Services::QoxaFurniture>(nullptr, kind, row, true, false);
        const auto object = Instantiate(cell);
        object->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
        shown.push_back(object);
    }
    Frame::Run();
    return shown;
}

/// The aim is under 300 ms for 100 pieces, growing in proportion to the count.
void LoadBoutique(benchmark::State& state)
{
    const TemporaryDirectory data;
    const OccupiedBrushSettings brushes;
    StartBoutique(data.Path(), brushes);
    const auto kinds = Kinds();
    // The archives are read once for all boutiques; the first load pays for that.
    for (const auto& object : ShowPieces(4, kinds))
        DestroyNow(object);
    for (auto _ : state) {
        const auto shown = ShowPieces(int(state.range(0)), kinds);
        state.PauseTiming();
        for (const auto& object : shown)
            DestroyNow(object);
        Frame::Run();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetLabel("target < 300 ms at 100, linear");
    Frame::Shutdown();
}
BENCHMARK(LoadBoutique)->Unit(benchmark::kMillisecond)->RangeMultiplier(2)->Range(25, 200)->Complexity();

/// A frame of a boutique of 40 pieces seen by its camera, drawn, with the gull of the boutique (1) or without (0). The
/// aim is a gull that costs under 2% of the frame.
void DrawBoutique(benchmark::State& state)
{
    const TemporaryDirectory data;
    const OccupiedBrushSettings brushes;
    StartBoutique(data.Path(), brushes);
    const auto shown = ShowPieces(40, Kinds());
    // The room: a floor and two walls, lit as the boutique's are.
    const auto painted = Resources::Require<Material>("shapes/Painted");
    const auto cube = Resources::Require<Mesh>("shapes/Cube");
    for (const auto& [at, size] : {std::pair{Vector3{20, -0.05f, 20}, Vector3{40, 0.1f, 40}},
                                   {Vector3{20, 1.5f, 40}, Vector3{40, 3, 0.2f}},
                                   {Vector3{40, 1.5f, 20}, Vector3{0.2f, 3, 40}}}) {
        const auto part = SceneObject::Create("Room");
        part->AddComponent<MeshFilter>()->SharedMesh = cube;
        part->AddComponent<MeshRenderer>()->SetSharedMaterial(painted);
        part->GetTransform()->SetLocalPose(at, Quaternion::Identity, size);
    }
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform()->SetPosition({2, 14, 2});
    camera->GetTransform()->SetEulerAngles({30, 45, 0});
    if (state.range(0) == 1) {
        const auto gull = SceneObject::Create("Gull");
        gull->GetTransform()->SetLocalPose({8, 9, 30}, Quaternion::Identity, Vector3::One * 2.4f);
        Instantiate(Resources::Require<SceneObject>("ambience/Seagull"), gull->GetTransform());
        const auto player = gull->AddComponent<AnimalPlayer>();
        player->InPath = {{14, 6, 30}, {20, 3.1f, 39.8f}};
        player->OutPath = {{30, 9, 46}};
        player->Duration = 4;
        player->MaxStayTime = 10;
    }
    // A frame as the game draws it whenever its picture changes: the camera, then the softening of the picture's
    // edges on its way to the plain picture, and the wait for the driver.
    const auto frame = [] {
        Frame::Run();
        Graphics::DrawFrame();
    };
    for (int warm = 0; warm < 10; ++warm)
        frame();
    // The driver draws on threads of its own, and the game reads on its workers, so its own thread tells too little.
    const double seconds = Reference::Loop(state, frame, Reference::Timed::Real);
    if (state.range(0) == 0)
        Reference::Keep(state, "DrawBoutique/0", seconds);
    else
        Reference::Compare(state, "DrawBoutique/0", seconds, "with the gull: target ratio <= 1.02");
    Frame::Shutdown();
}
BENCHMARK(DrawBoutique)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->MinTime(3);

}
