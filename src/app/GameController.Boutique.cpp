/*
 * Builds, fills and takes down the boutique that the player stands in. LoadWholeShop drives a
 * routine that adapts an old layout, makes the environment and the shop from bundle templates,
 * connects grid, floor and camera, and then adds furniture, wallpaper, tiles, staff and music. The
 * steps share GameController's fields: the current boutique id and level choose the templates, and
 * the instances and loaders kept here are what the unload methods release. SetCurrentBoutiqueId
 * therefore belongs before a load, and UnloadWholeShop before the next one.
 */
#include "app/GameController.State.h"

#include "bundles/loaders/PrefabLoader.h"
#include "characters/packages/AssetVornService.h"
#include "data/boutique/Boutique.h"
#include "data/user/UserBoutique.h"
#include "engine/scene/Scene.h"
#include "features/contests/ContestRequirementService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sound/SoundService.h"
#include "kits/grids/TileMatrix.h"
#include "kits/spawning/SpawnPool.h"
#include "player/UserDataService.h"
#include "runtime/Heap.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Strings.h"
#include "services/analytics/Milestones.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/VersionController.h"
#include "simulation/CharacterService.h"
#include "simulation/pets/PetView.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/WallpaperService.h"
#include "world/camera/CameraController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"
#include "world/shop/ShopController.h"
#include "world/shop/VisibilityCache.h"
#include "world/shop/WallVisibilityController.h"

using Milestones::Breadcrumb;
using Loader = Vessa::Loader::PrefabLoader;
using Vessa::Simulation::CameraController;

namespace {

constexpr auto LoadCategory = "Startup_LoadShop";

std::string BundleOf(int boutiqueId)
{
    return fmt::format("Shop{:02}", boutiqueId);
}

// Boutique 7 with the suffix "_L02" gives "Project/AssetBundles/Shop07/Shop07_L02"; the number is
// padded to two digits in the folder and in the name alike.
std::string TemplateOf(int boutiqueId, const std::string& suffix)
{
    return fmt::format("Project/AssetBundles/{0}/{0}{1}", BundleOf(boutiqueId), suffix);
}

/// What a template's loader is known by: its bundle and the template's name.
std::string IdentifierOf(int boutiqueId, const std::string& suffix)
{
    return BundleOf(boutiqueId) + "|" + TemplateOf(boutiqueId, suffix);
}

Ptr<Loader> LoadTemplate(int boutiqueId, const std::string& suffix)
{
    return GameController::State::LoadPrefab(BundleOf(boutiqueId), TemplateOf(boutiqueId, suffix));
}

/// The marks of the boutiques whose old layout has been looked at. Each stored table gains the keys of the default
/// that it lacks, unmarked; a stored text that is no list counts as none.
Json ReadRemapMarks()
{
    const Json defaults = Json::Table({{"1", false}, {"2", false}, {"3", false}});
    Json marks = UserConfigService::Instance()->GetArrayList(UserConfigKey::RemapWallpaperIndex);
    if (!marks.IsList())
        marks = Json::List({defaults});
    // The tables are completed in place. A stored {"1": true} becomes {"1": true, "2": false, "3":
    // false}, so boutique 1 is not looked at again while 2 and 3 still are.
    for (Json& table : marks.Items())
        if (table.IsTable())
            for (const auto& [key, value] : defaults.Members())
                if (!table.Contains(key))
                    table.Set(key, value);
    return marks;
}

/// Players who began before boutiques had levels keep the size that they knew. Every table that names the boutique
/// is marked once looked at, whether the boutique was raised or not; a table whose remap failed stays unmarked, so
/// that the next load tries again.
void RemapOldLayout(GameController& game, int boutiqueId, int firstVersion, Json& marks)
{
    const std::string key = std::to_string(boutiqueId);
    // A first version of 46 or lower covers boutiques 1 to 3, while 47 and 48 cover just 2 and 3.
    // From 49 on nobody counts as an old player.
    const bool oldPlayer = (firstVersion <= 46 && boutiqueId >= 1 && boutiqueId <= 3) ||
                           ((firstVersion == 47 || firstVersion == 48) && (boutiqueId == 2 || boutiqueId == 3));
    for (Json& table : marks.Items()) {
        Json* const done = table.Find(key);
        if (!done || *done == Json(true))
            continue;
        try {
            const int oldLevel = GameController::GetOldBoutiqueLevel(boutiqueId);
            // A level that the game data lacks would leave the boutique without a layout at every start.
            if (game.CurrentBoutiqueLevel == 1 && oldPlayer &&
                game.UserDataService->GetExpandBoutique(boutiqueId, oldLevel)) {
                game.WallpaperService->RemapWallpaper(boutiqueId, oldLevel);
                game.UserDataService->BoutiqueLevelUp(boutiqueId, oldLevel);
                // Reads the raised level back into CurrentBoutiqueLevel. BuildScenery picks the
                // template by it, and the next table in this loop no longer finds level 1, so the
                // boutique is not raised twice.
                game.SetCurrentBoutiqueId(boutiqueId);
            }
            *done = true;
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

// Either part may fail to load. The seasonal decoration is then looked for under whichever one
// exists, the environment first, and a missing shop is left for the calling routine to judge.
void BuildScenery(GameController& game, int boutiqueId)
{
    game.SetGCLoadMessage("Load Shop Environment");
    game.LoadShopEnvironment(boutiqueId);
    game.SetGCLoadMessage("Load Shop");
    game.ShopInstance = game.LoadShop(boutiqueId, game.CurrentBoutiqueLevel, false);
    game.SetGCLoadMessage("Load Shop Seasonal");
    const auto root = game.ShopEnvironmentInstance ? game.ShopEnvironmentInstance : game.ShopInstance;
    if (!root)
        return;
    if (const auto seasonal = root->GetTransform()->Find("Environment/Olympic"))
        seasonal->GetObject()->SetActive(game.EnableOlympic);
}

float ResidentMegabytes()
{
    // Megabytes are decimal here: 250,000,000 bytes are reported as 250.
    return static_cast<float>(Heap::ResidentBytes()) / 1'000'000.0f;
}

void HideWallsFromBehind(const SceneObject& shop, const Transform& walls)
{
    // In the shop whose object name contains "shop06", walls named as doors get no visibility
    // controller and so are not handled by it.
    const bool keepsDoors = Strings::ContainsIgnoreCase(shop.Name(), "shop06");
    for (const auto& wall : walls.Children()) {
        if (keepsDoors && Strings::ContainsIgnoreCase(wall->Name(), "door"))
            continue;
        // Components are added where they are missing, so a wall that already has them is not
        // given a second pair.
        const auto cache = wall->GetOrAddComponent<VisibilityCache>();
        wall->GetOrAddComponent<WallVisibilityController>()->Targets = {cache};
    }
}

void LoadFloorTile(GameController& game)
{
    // The expected count goes up before the preload is asked for. The answer may come at once, and
    // InitCount should not run ahead of MaxInitCount. The answer counts whatever its flag says.
    ++game.MaxInitCount;
    game.FloorTileService->PreloadTiles(Weak(&game, [&game](bool) { ++game.InitCount; }));
}

void Populate(GameController& game, int boutiqueId)
{
    if (!game.NotSpawnStaff)
        game.CharacterService->LoadStaffByBoutiqueId(boutiqueId);
    if (!game.NotSpawnFeeder)
        game.AddFeeder();
    if (!game.NotSpawnPet)
        game.AddCat();
}

void PlayMusic(GameController& game)
{
    // A missing boutique record and an empty music path both end in the numbered track, such as
    // "bgm3" for boutique 3.
    const auto boutique = game.CurrentBoutique();
    if (const std::string path = boutique ? boutique->ShopBGMusicPath() : ""; !path.empty())
        game.SoundService->PlayExternalBGM(path);
    else
        game.SoundService->PlayBGM(fmt::format("bgm{}", game.CurrentBoutiqueId));
}

// Asks every tenth of a second whether the game has finished its initialization, and then has the
// contest requirements look at each kind of decoration anew, since the whole boutique has changed.
Routine AnnounceWhenLoaded(Handle<GameController> game)
{
    while (!game->Inited())
        co_yield WaitSeconds{0.1f};
    const auto requirements = game->ContestRequirementService;
    requirements->OnFurnitureChanged();
    requirements->OnWallChanged();
    requirements->OnFloorChanged();
    requirements->OnMannequinDressupChanged();
    requirements->OnStaffDressupChanged();
    requirements->OnStockChanged();
}

}

// Runs the load to its end within this call, so the caller waits for it. A loader that produced no
// prefab is let go again and null is returned, which callers have to test for.
Ptr<Loader> GameController::State::LoadPrefab(const std::string& bundleName, const std::string& prefabName)
{
    const auto loader = Loader::GetOrCreate(bundleName, prefabName);
    loader->Load().RunToEnd();
    if (loader->Prefab())
        return loader;
    loader->Unload();
    return nullptr;
}

// The player must already have a record of this boutique, since its level is read straight away. A
// level below 1 is raised to 1 first. Listeners are told after both the id and the level are set,
// so they see a matching pair.
void GameController::SetCurrentBoutiqueId(int boutiqueId)
{
    CurrentBoutiqueId = boutiqueId;
    const auto owned = UserDataService->GetUserBoutiqueByBoutiqueId(boutiqueId);
    if (owned->BoutiqueLevel < 1)
        UserDataService->BoutiqueLevelUp(boutiqueId, 1);
    CurrentBoutiqueLevel = owned->BoutiqueLevel;
    CurrentBoutiqueChanged.Raise();
    SetBoutiqueCameraMax(boutiqueId, false);
}

Ptr<DB::Boutique> GameController::CurrentBoutique() const
{
    return UserDataService->GetBoutique(CurrentBoutiqueId);
}

int GameController::GetOldBoutiqueLevel(int boutiqueId)
{
    return boutiqueId == 1 || boutiqueId == 3 ? 10 : boutiqueId == 2 ? 5 : 1;
}

// Asking has a side effect: a time-limited boutique that is out of date loses the player's
// furniture in it before the answer is given.
bool GameController::IsBoutiqueAvailable(const Ptr<DB::Boutique>& boutique)
{
    if (!boutique->IsTimeLimitBoutique())
        return boutique->BoutiqueId != Boutique2018XmasId || Is2018XmasEnabled;
    if (boutique->IsTimeLimitBoutiqueReady())
        return true;
    if (boutique->IsTimeLimitBoutiqueOutdated())
        ClearBoutique(boutique->BoutiqueId);
    return false;
}

void GameController::ClearBoutique(int boutiqueId)
{
    for (const auto& furniture : UserDataService->GetUserFurnitureListByBoutiqueId(boutiqueId))
        UserDataService->RemoveFurniture(furniture);
}

void GameController::remap()
{
    // The same pair that GetOldBoutiqueLevel gives for boutique 3.
    WallpaperService->RemapWallpaper(3, 10);
}

// Steps through the whole routine in one call, so its yields mark progress and do not spread the
// work over frames. The breadcrumb of a failure carries the number of steps completed: after
// "GCLoad(Load WholeShop):2", a crash with 2 happened in the third stretch. The exception goes on
// to the caller.
void GameController::LoadWholeShop()
{
    Milestones::Stage(LoadCategory, "Loading start");
    int steps = 0;
    try {
        for (const Routine loading = LoadWholeShopEnumerator(); loading.Step();)
            Breadcrumb(fmt::format("GCLoad(Load WholeShop):{}", ++steps));
    } catch (const std::exception& error) {
        Breadcrumb(fmt::format("GCLoad(Load WholeShop Crash):{}", steps));
        ::Log::Exception(error);
        throw;
    }
    Milestones::Stage(LoadCategory, "Loading done");
}

Routine GameController::LoadWholeShopEnumerator()
{
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    Milestones::Stage(LoadCategory, "Load Enumerator start");
    // Kept for the whole routine, so that every step works on the boutique that the load began
    // with.
    const int id = CurrentBoutiqueId;
    ShopLoading = true;
    // Clears the flag on every way out, also when a step throws or the routine is dropped halfway.
    // The handle is tested because the game object may be gone by then.
    const ScopeExit ended([game = Handle(this)] {
        if (game)
            game->ShopLoading = false;
    });
    SetGCLoadMessage(fmt::format("StartLoad:{}", id));
    const auto boutique = CurrentBoutique();
    // The same text has to open and close the interval, so it is made once. It stays empty without
    // a boutique record, and then nothing is timed.
    const std::string timing = boutique ? "To_" + boutique->BoutiqueNameShort : "";
    if (boutique)
        analytics->StartTimingInterval(timing, UserDataService->GameTime(), true);
    if (boutique && ExpandBoutiqueFeature) {
        auto* const config = UserConfigService::Instance();
        const int firstVersion =
            VersionController::GetVersionCode(config->GetString(UserConfigKey::first_install_version));
        Json marks = ReadRemapMarks();
        co_yield Nothing{};

        RemapOldLayout(*this, id, firstVersion, marks);
        // Stored after the remap, so a game that is stopped before this point looks at the old
        // layout again at the next load.
        config->SetArrayList(UserConfigKey::RemapWallpaperIndex, marks);
        co_yield Nothing{};
    }
    // Has to follow the remap, which may have changed the level that selects the shop's template.
    BuildScenery(*this, id);
    co_yield Nothing{};
    SetGCLoadMessage("Upload Mesh Data");
    SetGCLoadMessage("Init Shop");
    // A boutique without a template goes no further than the setting up of its shop.
    if (!ShopInstance)
        throw FileError("Boutique {} has no template", id);
    // Comes before the wallpaper and floor services are initialized below, because it hands them
    // this shop's indexer and floor.
    InitShop(ShopInstance);
    co_yield Nothing{};
    SetGCLoadMessage("AddFurniture");
    SetGCLoadMessage(fmt::format("MemBeforeAddFurniture:{} MB", ResidentMegabytes()));
    // What the boutique left is handed back before the furniture of this one is made.
    Heap::GiveBackFreePages();
    SetGCLoadMessage(fmt::format("MemBeforeAddFurniture(After collect):{} MB", ResidentMegabytes()));
    FurnitureService->AddFurnituresByBoutiqueId(id);
    co_yield Nothing{};
    SetGCLoadMessage("Reset Current");
    FurnitureService->ResetCurrentFurnitureTypeCountDict();
    co_yield Nothing{};
    SetGCLoadMessage("Init WallPaper service");
    WallpaperService->Init(id);
    co_yield Nothing{};
    SetGCLoadMessage("Init FloorTile service");
    FloorTileService->Init(id);
    co_yield Nothing{};
    SetGCLoadMessage("Load FloorTile");
    LoadFloorTile(*this);
    co_yield Nothing{};
    SetGCLoadMessage("Load Staff");
    Populate(*this, id);
    SetGCLoadMessage("Play music");
    PlayMusic(*this);
    co_yield Nothing{};

    if (boutique) {
        analytics->FinishTimingInterval(timing, UserDataService->GameTime(), true);
        analytics->LogTimingInterval("Loading", timing, "Switch_Boutique", true);
    }
    SetGCLoadMessage("Done Reload Boutique");
    co_yield Nothing{};
    // Started as a routine of its own because it waits for the initialization to finish. Waiting
    // here would hold up LoadWholeShop, which runs this routine without a pause.
    StartRoutine(AnnounceWhenLoaded(this));
}

// The load follows in a later call, so until then the game has neither a shop nor an environment
// instance.
void GameController::ReloadWholeShop()
{
    UnloadWholeShop();
    CallLater(0.01f, [this] { LoadWholeShop(); });
}

void GameController::LoadShopEnvironment(int boutiqueId)
{
    // A boutique without an environment is logged and the load goes on, unlike one without a shop
    // template.
    _state->ShopEnvironmentLoader = LoadTemplate(boutiqueId, "_Environment");
    if (_state->ShopEnvironmentLoader) {
        ShopEnvironmentInstance = Instantiate(_state->ShopEnvironmentLoader->Prefab());
        EventEnvironment = Scene::Find("EventEnvironment");
    } else {
        ::Log::Error("Cannot load {}", IdentifierOf(boutiqueId, "_Environment"));
    }
    if (SnowEffect)
        SnowEffect->SetActive(boutiqueId == Boutique2018XmasId);
}

// Tries the template of the level and then the plain one: boutique 2 at level 5 asks for
// "Shop02_L05" and falls back to "Shop02". The handle is empty when neither loads. ShopInstance is
// left to the caller, but ShopController is replaced, for a preview too.
Handle<SceneObject> GameController::LoadShop(int boutiqueId, int boutiqueLevel, bool preview)
{
    Breadcrumb(fmt::format("boutique id:{},boutique level:{}", boutiqueId, boutiqueLevel));
    auto loader = LoadTemplate(boutiqueId, fmt::format("_L{:02}", boutiqueLevel));
    if (!loader) {
        Breadcrumb("ExpandBoutiqueFeature::ShopLoader = null");
        Breadcrumb("ShopLoader = null and load shop again");
        loader = LoadTemplate(boutiqueId, "");
    }
    if (!loader) {
        const std::string failure = "Cannot load " + IdentifierOf(boutiqueId, "");
        ::Log::Error("{}", failure);
        Breadcrumb(failure);
        return {};
    }
    // Every successful load is noted, so the same loader can stand in the list more than once;
    // UnloadShop allows for that.
    _state->ShopLoaders.push_back(loader);

    const auto shop = Instantiate(loader->Prefab());
    if (const auto controller = shop->GetComponent<::ShopController>()) {
        if (preview) {
            // Read before the preview is enabled, so that nothing the preview does to the camera
            // can alter the remembered position.
            if (const auto camera = CameraController::Instance())
                LastCameraPosition = camera->IdealPosition();
            controller->EnablePreviewShop();
        } else {
            controller->EnableShopComponent();
        }
        ShopController = controller;
    }
    return shop;
}

// A shop template has to carry a ShopController with a wall container, and a
// "ShopComponentContainer" child that holds the places looked up below. The indexer, the grid and
// the floor are optional, and their steps are skipped when they are missing.
void GameController::InitShop(Handle<SceneObject> shopInstance)
{
    const auto shop = shopInstance->GetComponent<::ShopController>();
    if (shop->BoutiqueIndexer)
        WallpaperService->SetBoutiqueIndexer(shop->BoutiqueIndexer);
    HideWallsFromBehind(*shopInstance, *shop->WallContainer->GetTransform());
    if (const auto grid = shopInstance->GetComponentInChildren<BaseGridSystem>())
        grid->SetUpLayers(*OccupiedBrushSettings);
    if (const auto floor = shopInstance->GetComponentInChildren<TileMatrix>())
        FloorTileService->SetFloor(floor);

    const auto parts = shopInstance->GetTransform()->Find("ShopComponentContainer");
    SpawnPoint = parts->Find("Place/SpawnPoint");
    Entrance = parts->Find("Place/Entrance");
    Exit = parts->Find("Place/Exit");
    State::StartCamera(*this, parts->Find("BoutiqueIndexer/CameraMoveArea"));
}

// What stands in the shop is released through its own service first, while the shop object still
// exists. The shop, its environment and their loaders follow, and the shared pools and the grid's
// instance are cleared last.
void GameController::UnloadWholeShop()
{
    SpawnedCharacterIdList.clear();
    CharacterService->RemoveAllCharacters();
    PetView::RemoveAllPets();
    FurnitureService->UnloadFurniture();
    WallpaperService->UnloadAllWallpapers();
    UnloadShopAndEnvironment();
    State::PropsPool()->Clear();
    // The stock baked for the boutique that is left is not what the next one shows.
    if (const auto baked = SpawnPool::Find(Korrin::Services::AssetVornService::AssetBakedSpawnPoolName))
        baked->Clear();
    Vessa::Simulation::GridSystem::ClearInstance();
}

void GameController::UnloadShopAndEnvironment()
{
    UnloadShop();
    UnloadShopEnvironment();
    // The character packages that nothing holds any more go with the boutique.
    if (AssetVornService)
        AssetVornService->UnloadUnusedPackages();
}

void GameController::UnloadShop()
{
    // The floor is given up before the object that carries it is destroyed, and just when there is
    // a shop. The fields are emptied as they are read, so a second call finds nothing left to
    // release.
    if (ShopInstance)
        FloorTileService->Destroy();
    // The handles of its places and of the camera's move area turn empty with it.
    DestroyNow(std::exchange(ShopInstance, {}));
    // Every reference goes, whoever took it, so that a boutique loaded again reads its bundle afresh. A preview of the
    // same layout is the same loader, already let go.
    for (const auto& loader : std::exchange(_state->ShopLoaders, {}))
        if (!loader->Unloaded())
            loader->UnloadAll();
}

void GameController::UnloadShopEnvironment()
{
    DestroyNow(std::exchange(ShopEnvironmentInstance, {}));
    // The loader is null when the environment never loaded, and the field is emptied either way.
    if (const auto loader = std::exchange(_state->ShopEnvironmentLoader, nullptr); loader && !loader->Unloaded())
        loader->UnloadAll();
}

void GameController::Unload(Handle<SceneObject> object)
{
    Destroy(object);
}
