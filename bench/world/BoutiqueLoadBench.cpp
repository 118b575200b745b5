#include "app/VessaApplicationDetails.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/io/TemporaryDirectory.h"
#include "world/furniture/FurnitureView.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"

#include <benchmark/benchmark.h>
#include <filesystem>

using namespace Vessa::IO;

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
    Application::Launch({.DataFolder = dataFolder});
    for (const char* layer : {"Grid", "Wall", "Podium", "PhysicalObject", "Editable", "Obstacle", "RenderTransparent"})
        Layers::Define(layer);
    const auto paths = StoragePath::Instantiate(New<VessaApplicationDetails>());
    FileRequestManager::Instantiate(paths, PlatformFileUtilities::Instantiate());
    for (const auto& entry : std::filesystem::directory_iterator(ART_FOLDER))
        std::filesystem::create_symlink(entry, paths->StreamingAssetsPath() / entry.path().filename());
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

}
