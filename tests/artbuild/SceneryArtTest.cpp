/*
 * Places furniture, shops and props out of the built bundles and measures them against the rows of
 * the game data: materials, triangles, bounds, wall corners and drawn pixels. Most tests go
 * through Place, which gives a bundle and a path to a loader on a fresh holder and returns the
 * art. That holder is the art's parent, and it is what the tests move or put a controller on. The
 * mannequin is dressed twice, once with its components joined by hand and once through the
 * furniture view, which needs a game controller, a grid and a saved piece of furniture first. Some
 * tests also leave a picture in the build folder.
 */
#include "assets/vorn/VornRootComponent.h"
#include "bundles/ArtLoader.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Props.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/Random.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "support/game/PlayerDataTest.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"
#include "world/furniture/FurnitureController.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/grid/BaseGridSystem.h"
#include "world/grid/OccupiedBrushSettings.h"

namespace {

/// The built bundles, unpacked where the game looks for them, and their templates placed by the game's own loader.
class SceneryArt : public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        // Done here, before any test places a template, so the six layers exist by the time that
        // the loader runs.
        for (const char* layer : {"Grid", "Wall", "Podium", "PhysicalObject", "Editable", "Obstacle"})
            Layers::Define(layer);
        for (const std::string& bundle : Directory::Files(BuildFolder() + "/content", "*.bun"))
            ZipReader(bundle).ExtractAll(Paths()->StreamingAssetsPath());
    }

    /// The placed copy, or none when the archive or the template is missing.
    Handle<SceneObject> Place(const std::string& bundle, const std::string& path)
    {
        // Each call makes a holder of its own, so pieces placed one after another can be moved
        // apart without touching each other.
        const auto holder = SceneObject::Create("Holder");
        const auto loader = holder->AddComponent<ArtLoader>();
        loader->AssetBundleName = bundle;
        loader->PrefabName = path;
        // Loads with the two names set above and takes no arguments, so both must be set by now.
        // The art is read straight after, without a frame in between.
        loader->LoadSync();
        return loader->Art;
    }
};

// Counts the meshes that mesh filters hold, over the whole tree of the piece. A filter without a
// mesh adds nothing.
size_t TrianglesOf(const Handle<SceneObject>& art)
{
    size_t count = 0;
    for (const auto& filter : art->GetComponentsInChildren<MeshFilter>())
        if (filter->SharedMesh)
            count += filter->SharedMesh->Data().TriangleCount();
    return count;
}

/// How many pixels of a colour lie between others, a few pixels off on both sides along the row and along the column:
/// holes in what was drawn, and not the open background around it.
int EnclosedPixels(const Image& image, Color32 colour)
{
    // Sets the widest hole that can be found. In a bare run of five pixels the middle one has
    // other colours exactly 3 steps away on both sides and counts; in a run of six no pixel has
    // both ends within reach.
    constexpr int Reach = 3;
    // A place outside the image is not another colour, so background that runs out over the border
    // is not closed off by it.
    const auto isOther = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.Width && y < image.Height && image.Pixels[y * image.Width + x] != colour;
    };
    // Walks up to Reach pixels in one direction and stops at the first that was drawn over.
    const auto closedOff = [&](int x, int y, int stepX, int stepY) {
        for (int step = 1; step <= Reach; ++step)
            if (isOther(x + step * stepX, y + step * stepY))
                return true;
        return false;
    };
    // A pixel must be closed off in all four directions. A long bare strip one pixel wide
    // therefore counts only near its ends or where something crosses it, and a notch in an
    // outline, open on one side, does not count unless something lies within reach there.
    int count = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            count += !isOther(x, y) && image.Pixels[y * image.Width + x] == colour && closedOff(x, y, -1, 0) &&
                     closedOff(x, y, 1, 0) && closedOff(x, y, 0, -1) && closedOff(x, y, 0, 1);
    return count;
}

} // namespace

TEST_F(SceneryArt, EveryPieceLoadsTakesItsColoursOnlyWhereTheyBelongAndKeepsTheBudget)
{
    const auto& colours = Data->FurnitureColorList();
    for (const auto& furniture : Data->FurnitureList()) {
        SCOPED_TRACE(furniture->FurnitureName);
        EXPECT_TRUE(furniture->IsObjectDownloaded());
        const auto art = Place(furniture->BundleName, furniture->ResourcePath);
        ASSERT_TRUE(art);

        // A colour goes to every renderer that lacks the colour material, so each one must have it.
        const std::string tint = furniture->FurnitureName + "_L01";
        // The name is matched exactly: the piece Rack16 must have a material called Rack16_L01 on
        // every mesh renderer. Empty material slots are passed over.
        for (const auto& renderer : art->GetComponentsInChildren<MeshRenderer>())
            EXPECT_TRUE(std::ranges::any_of(renderer->SharedMaterials, [&](const auto& material) {
                return material && material->Name() == tint;
            })) << renderer->GetObject()->Name();
        const auto roots = art->GetComponentsInChildren<VornRootComponent>();
        // Ends the test unless there is exactly one root, because its textures are read from the
        // front of the list next.
        ASSERT_EQ(roots.size(), 1u);
        // Each colour row of the piece must have its own texture in the package, and a piece
        // without rows must have none. Both counts are signed, so they compare without a
        // conversion.
        const auto rows = std::ranges::count(colours, furniture->FurnitureId, &DB::FurnitureColor::FurnitureId);
        EXPECT_EQ(std::ssize(roots.front()->Textures), rows);

        // The budget holds for a piece that stands a mannequin too.
        EXPECT_LE(TrianglesOf(art), 400u);
    }
}

/// Leaves shots/mannequins.png in the build folder: stands dressed as the boutique dresses them.
TEST_F(SceneryArt, AMannequinWearsGarmentsFittedToItsOwnFigure)
{
    using Equipment = Korrin::Services::EquipmentController;
    const auto packages = SceneObject::Create("Game")->AddComponent<Korrin::Services::AssetVornService>();
    const auto stand = Data->GetFurnitureByName("Mannequin");
    ASSERT_TRUE(stand);
    // One inner list for each stand: a pair, another pair and a single garment.
    const std::vector<std::vector<int>> outfits = {{801, 20514}, {20204, 20303}, {20109}};
    for (size_t i = 0; i < outfits.size(); ++i) {
        SCOPED_TRACE(outfits[i].front());
        const auto art = Place(stand->BundleName, stand->ResourcePath);
        ASSERT_TRUE(art);
        // Moves the holder and not the art, which keeps its own place below it. The three stands
        // come to x = -0.8, 0 and 0.8, and this has to happen before their bounds are measured.
        art->GetTransform()->Parent()->SetPosition({i * 0.8f - 0.8f, 0, 0});
        // As the boutique sets a stand up: its figure is the body, and its bones are those of its skeleton.
        const auto body = FurnitureView::EnsureBoneStructure(art->GetTransform()).Body;
        ASSERT_TRUE(body);
        ASSERT_TRUE(body->Bones.contains("Bip01"));
        const auto holder = art;
        const auto equipment = holder->AddComponent<Equipment>();
        equipment->SetQuality(Equipment::EquipmentQualityEnum::BOUTIQUE);
        equipment->AssetVornService = packages;
        const auto character = holder->AddComponent<Vessa::Vorn::CharacterComponent>();
        character->SetBody(body);
        equipment->CharacterComponent = character;

        // Starts from the box of a real renderer. A default box could draw the origin into the
        // union, and two of the stands do not stand there.
        Bounds figure = art->GetComponentInChildren<MeshRenderer>()->WorldBounds();
        for (const auto& renderer : art->GetComponentsInChildren<MeshRenderer>())
            figure.Encapsulate(renderer->WorldBounds());
        // Taken before the stand is dressed. The list completes the bounds of the bare figure, and
        // later it tells the renderers of the garments from those that were there already.
        const auto bare = art->GetComponentsInChildren<SkinnedMeshRenderer>();
        for (const auto& renderer : bare)
            figure.Encapsulate(renderer->WorldBounds());
        Korrin::Services::ItemList outfit;
        for (const int id : outfits[i])
            outfit.push_back(Data->GetItem(id));
        // Receives only the list of items, so the quality, the package service and the character
        // with its body must be set beforehand.
        equipment->SyncItems(outfit);

        const auto worn = art->GetComponentsInChildren<SkinnedMeshRenderer>();
        // Each item must bring at least one renderer; an item that was silently left out makes the
        // count too small.
        EXPECT_GE(worn.size(), bare.size() + outfit.size());
        for (const auto& renderer : worn) {
            if (std::ranges::find(bare, renderer) != bare.end())
                continue;
            SCOPED_TRACE(renderer->GetObject()->Name());
            // The bones must be present and have namesakes under the body of this very stand.
            EXPECT_TRUE(std::ranges::all_of(renderer->Bones, [&](const auto& bone) {
                return bone && body->GetTransform()->FindDescendant(bone->GetObject()->Name());
            }));
            // A garment that missed its bones stays at the origin of the package, beside the stand or under it.
            const Bounds cloth = renderer->WorldBounds();
            // On the outer stands a garment left at x = 0 is about 0.8 off and fails here. The
            // middle stand is at x = 0 itself, so there it falls to the two checks of height to
            // notice it.
            EXPECT_LT(std::abs(cloth.Center.X - figure.Center.X), 0.1f);
            EXPECT_GT(cloth.Min().Y, figure.Min().Y);
            // Allows 5 centimetres above the figure, as cloth lies outside the body that it
            // covers.
            EXPECT_LT(cloth.Max().Y, figure.Max().Y + 0.05f);
        }
    }
    Spawn(
        R"(<Object position="0, 1.0, 5" rotation="0, 180, 0"><Camera fieldOfView="26" backgroundColor="#F2E2EE"/></Object>)");
    Directory::Create(BuildFolder() + "/shots");
    Graphics::SaveScreenshot(BuildFolder() + "/shots/mannequins.png");
}

/// Leaves shots/mannequin-in-boutique.png in the build folder: the boutique's own furniture view sets the stand up.
TEST_F(SceneryArt, TheBoutiqueDressesAPlacedMannequinInWhatItWears)
{
    const auto stand = Data->GetFurnitureByName("Mannequin");
    ASSERT_TRUE(stand);
    // Takes the boutique from the first piece of furniture that the player has, so the starter
    // data must hold at least one.
    const int boutique = Data->UserFurnitureList().front()->UserBoutiqueId;
    const auto piece = New<DB::UserFurniture>();
    piece->FurnitureId = stand->FurnitureId;
    piece->Furniture = stand;
    piece->UserBoutiqueId = boutique;
    // The place lies inside the grid of 10 by 10 that is spawned below, and the camera at the end
    // is set by the same numbers.
    piece->PositionX = 3.5f;
    piece->PositionZ = 5.5f;
    // The piece goes into the data before its clothes are saved for it. Its UserFurnitureId, by
    // which it is found again below, is not set by hand here.
    Data->AddFurniture(piece);
    Data->SaveUserMannequinWornItems(piece, {Data->GetItem(801), Data->GetItem(20514)});
    const auto game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
    // The test gives the controller its services itself in the lines that follow, and the
    // component stays disabled throughout.
    game->SetEnabled(false);
    game->UserDataService = Data;
    game->AssetVornService = SceneObject::Create("Packages")->AddComponent<Korrin::Services::AssetVornService>();
    game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    game->CurrentBoutiqueId = 1;
    for (const char* layer : {"RenderTransparent", "WorldOverlay"})
        Layers::Define(layer);
    // The grid system is one shared instance, so whatever an earlier test left in it has to go
    // before this grid is made. The same call at the end clears up after this test.
    Vessa::Simulation::GridSystem::ClearInstance();
    OccupiedBrushSettings brushes;
    // The grid and its layers must stand before the furniture is added, since the piece takes its
    // place on them.
    Spawn(R"(<Object><RectGrid renderTo="10, 0, 10"/><BaseGridSystem size="10, 0, 10" grid="."/>
            <Object id="OccupiedMatrix"><TileMatrix rows="10" columns="10"/></Object></Object>)")
        ->GetComponent<BaseGridSystem>()
        ->SetUpLayers(brushes);
    game->FurnitureService->AddFurnituresByBoutiqueId(boutique);
    const auto placed = std::ranges::find(game->FurnitureService->FurnitureList, piece->UserFurnitureId,
                                          &Korrin::Services::QoxaFurniture::UserFurnitureId);
    // Guards the use of the iterator when the view model is made: the service must have taken up
    // the new piece.
    ASSERT_NE(placed, game->FurnitureService->FurnitureList.end());
    const auto cell = Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView"));
    const auto view = cell->GetComponent<FurnitureView>();
    view->SetViewModel(New<FurnitureViewModel>(nullptr, *placed));
    // Gives the view a few frames to build the stand and dress it after it has received its model.
    RunFrames(3);

    // The stand wears the two items, on its own figure.
    ASSERT_TRUE(view->EquipmentController);
    // The two items are those saved for the piece above, so they have come the whole way through
    // the data, the service and the view.
    EXPECT_EQ(view->EquipmentController->GetEquippedItems().size(), 2u);
    // The camera has the x of the piece and stands 5 in front of it, at z = 10.5 against 5.5,
    // turned round to face it.
    Spawn(
        R"(<Object position="3.5, 1.0, 10.5" rotation="0, 180, 0"><Camera fieldOfView="26" backgroundColor="#F2E2EE"/></Object>)");
    Directory::Create(BuildFolder() + "/shots");
    Graphics::SaveScreenshot(BuildFolder() + "/shots/mannequin-in-boutique.png");
    // Taken down from the top: first the view, then the furniture that it shows, and last the grid
    // beneath both.
    DestroyNow(cell);
    game->FurnitureService->UnloadFurniture();
    Vessa::Simulation::GridSystem::ClearInstance();
}

TEST_F(SceneryArt, EveryWallpaperTileBoutiqueAtEachSizeAndPropIsThere)
{
    for (const auto& wallpaper : Data->WallpaperList())
        EXPECT_TRUE(wallpaper->IsObjectDownloaded()) << wallpaper->WallpaperId;
    for (const auto& tile : Data->FloorTileList())
        EXPECT_TRUE(tile->IsObjectDownloaded()) << tile->FloorTileId;
    // The bundle and its template share one name, so Shop01 is looked for as
    // Project/AssetBundles/Shop01/Shop01_Environment.
    for (const auto& boutique : Data->BoutiqueList())
        EXPECT_TRUE(Place(boutique->ShopPrefab,
                          "Project/AssetBundles/" + boutique->ShopPrefab + "/" + boutique->ShopPrefab + "_Environment"))
            << boutique->BoutiqueId;
    for (const auto& [id, expansion] : Data->ExpandBoutiqueList()) {
        // The result is used without a check for the end, so every expansion must name a boutique
        // that is in the list.
        const auto boutique =
            *std::ranges::find(Data->BoutiqueList(), expansion->BoutiqueId, &DB::Boutique::BoutiqueId);
        // The level is written with two digits: Shop01 at level 2 is the template Shop01_L02.
        const auto shop = Place(boutique->ShopPrefab, fmt::format("Project/AssetBundles/{0}/{0}_L{1:02}",
                                                                  boutique->ShopPrefab, expansion->BoutiqueLevel));
        ASSERT_TRUE(shop) << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
        const auto walls = shop->GetTransform()->FindDescendant("WallContainer");
        ASSERT_TRUE(walls);
        // Counts the direct children of the container, so each wall must be one child and nothing
        // else may lie beside them.
        EXPECT_EQ(std::ssize(walls->Children()), expansion->WallsAtThisLevel)
            << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
    }
    // A row has room for three templates, and an empty path means that the place is not used.
    for (const auto& [id, props] : Data->PropsList())
        for (const auto& [bundle, path] : {std::pair{props->PropsBundleName1, props->PropsResourcePath1},
                                           {props->PropsBundleName2, props->PropsResourcePath2},
                                           {props->PropsBundleName3, props->PropsResourcePath3}})
            if (!path.empty())
                EXPECT_TRUE(Place(bundle, path)) << id << " " << path;
}

TEST_F(SceneryArt, AnExpansionsPreviewStandsItsWallsWhereTheCameraLooksPastTheBoutique)
{
    // The boutique's camera starts to the right of the entrance: it sees the back and the right-hand wall, and hides
    // the left-hand one. The preview of the next size is drawn over the boutique as it is, so a left-hand wall in it
    // would stand across the whole view.
    for (const auto& [id, expansion] : Data->ExpandBoutiqueList()) {
        const auto boutique =
            *std::ranges::find(Data->BoutiqueList(), expansion->BoutiqueId, &DB::Boutique::BoutiqueId);
        const auto shop = Place(boutique->ShopPrefab, fmt::format("Project/AssetBundles/{0}/{0}_L{1:02}",
                                                                  boutique->ShopPrefab, expansion->BoutiqueLevel));
        ASSERT_TRUE(shop);
        const auto plan = shop->GetTransform()->FindDescendant("PreviewContainer");
        // The container is compared with the children below and then searched, so the test cannot
        // go on without it.
        ASSERT_TRUE(plan) << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
        // Nothing is drawn beside the two containers: the preview shows its plan alone.
        for (const auto& child : shop->GetTransform()->Children())
            if (child != plan && child->Name() != "ShopComponentContainer")
                EXPECT_TRUE(child->GetObject()->GetComponentsInChildren<MeshRenderer>(true).empty())
                    << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel << ": " << child->Name();
        // Gives the far sides of the room: its X is where the right-hand wall stands and its Z
        // where the back wall stands.
        const Vector3 room = expansion->Size();
        int back = 0, right = 0, elsewhere = 0;
        // The corners are taken as the mesh holds them, without the transforms above it, so the
        // preview's meshes must be made in the coordinates of the room.
        for (const auto& filter : plan->GetObject()->GetComponentsInChildren<MeshFilter>(true))
            for (const Vector3& corner : filter->SharedMesh->Data().Positions) {
                // Leaves out the plan on the floor, which may cover the whole room; only what
                // rises to half a metre or more is taken for a wall.
                if (corner.Y < 0.5f)
                    continue;
                // In a room of 10 by 10 a corner at x = 9.8 and z = 4 is at the right, and one at
                // x = 0.1 and z = 5 is elsewhere, as on a left-hand wall. Where the two walls
                // meet, a corner counts for both.
                const bool atBack = corner.Z > room.Z - 0.5f, atRight = corner.X > room.X - 0.5f;
                back += atBack;
                right += atRight;
                elsewhere += !atBack && !atRight;
            }
        // Without these two checks a preview with no walls at all would pass, since it has nothing
        // elsewhere either.
        EXPECT_GT(back, 0) << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
        EXPECT_GT(right, 0) << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
        EXPECT_EQ(elsewhere, 0) << boutique->ShopPrefab << " at " << expansion->BoutiqueLevel;
    }
}

TEST_F(SceneryArt, EverySoundThatIsAskedForShips)
{
    std::vector<std::string> sounds = {"ButtonClick",
                                       "Tap",
                                       "Slide",
                                       "Order",
                                       "SlotOrderReady",
                                       "StockRack",
                                       "StockTable",
                                       "CollectMoney",
                                       "CleanUp",
                                       "LevelUp",
                                       "UnlockSomething",
                                       "QuestProgress",
                                       "QuestComplete",
                                       "AssistRequest",
                                       "BoostAction",
                                       "StampEffect",
                                       "BlingBling",
                                       "OpenBox",
                                       "OpenBoxGem",
                                       "OpenBoxItem",
                                       "OpenBoxRewardItem",
                                       "OpenBoxTicketXPFurniture",
                                       "button_select",
                                       "bgm1",
                                       "bgm2",
                                       "bgm3",
                                       "bgm4",
                                       "bgm5"};
    // Furniture types name their own sound for stocking. An empty name means none, and a sound
    // shared by several types is only checked again.
    for (const auto& type : Data->FurnitureTypeList())
        if (!type->StockSound.empty())
            sounds.push_back(type->StockSound);
    // Looks in the build's content folder, where the sounds lie as loose files, and not among the
    // unpacked bundles.
    for (const std::string& sound : sounds)
        EXPECT_TRUE(File::Exists(BuildFolder() + "/content/sounds/" + sound + ".wav")) << sound;
}

/// Leaves shots/furniture-on-fire.png in the build folder: a piece turned by its slow spin, with the game's fire over
/// it.
TEST_F(SceneryArt, APieceTurnsForEverUntilItIsStoppedAndBurnsWithTheGamesFire)
{
    const auto game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
    game->SetEnabled(false);
    const auto piece = Data->GetFurnitureByName("Rack16");
    ASSERT_TRUE(piece);
    const auto art = Place(piece->BundleName, piece->ResourcePath);
    ASSERT_TRUE(art);
    // The controller goes on the holder, one level above the art.
    const auto rig = art->GetTransform()->Parent()->GetObject()->AddComponent<FurnitureController>();
    rig->FurnitureName = piece->FurnitureName;
    // The name must be set before this call, and the model that is turned below is read only after
    // it.
    rig->Init();
    // Asked before the game has a fire to give. The same call must succeed further down, so this
    // empty answer may not be kept.
    EXPECT_FALSE(rig->FireParticleSystem()) << "a game without a fire has none to give";

    const auto model = rig->ArtModel;
    // Kept for the end, where the model must come back to exactly this rotation.
    const Quaternion rest = model->LocalRotation();
    // The turn is drawn: a seed of its own keeps it from being the one draw of no turn at all.
    Random::Shared().Seed(7);
    // The seed has to be set before this call, or the turn may be drawn from whatever state the
    // shared generator was left in.
    rig->ToggleRotateAnimation();
    EXPECT_TRUE(rig->IsRotating);
    RunFrames(30);
    const Quaternion turned = model->LocalRotation();
    EXPECT_GT(Quaternion::Angle(rest, turned), 0.01f) << "it has begun to turn";
    EXPECT_NEAR(turned.EulerAngles().X, 0, 0.01f) << "about the upright only";
    RunFrames(30);
    // Measured from the rotation after the first 30 frames and not from rest, so a turn that ran
    // once and then stood still is noticed.
    EXPECT_GT(Quaternion::Angle(turned, model->LocalRotation()), 0.01f) << "and goes on turning";

    // From here on the controller has something to make its fire from.
    game->FireEffect = Resources::Require<SceneObject>("prefabs/Effects/Fire");
    const auto fire = rig->FireParticleSystem();
    ASSERT_TRUE(fire);
    EXPECT_EQ(rig->FireParticleSystem(), fire) << "made once";
    EXPECT_EQ(fire->GetTransform()->Parent(), rig->ArtRoot);
    // The place is relative to the root of the art, one unit above it, so the fire goes along when
    // the piece is moved.
    EXPECT_EQ(fire->GetTransform()->LocalPosition(), (Vector3{0, 1, 0}));
    EXPECT_FALSE(fire->IsActiveSelf()) << "it waits to be lit";
    fire->SetActive(true);
    // Particles come with time, so the fire needs some frames after it is lit before there are any
    // to count.
    RunFrames(20);
    EXPECT_GT(fire->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    Spawn(
        R"(<Object position="0, 1.1, 4.2" rotation="0, 180, 0"><Camera fieldOfView="32" backgroundColor="#F2E2EE"/></Object>)");
    RunFrames(1);
    Directory::Create(BuildFolder() + "/shots");
    Graphics::SaveScreenshot(BuildFolder() + "/shots/furniture-on-fire.png");

    // The same call starts and stops the turn. Stopping also puts the model back to its first
    // rotation instead of leaving it where it had got to.
    rig->ToggleRotateAnimation();
    EXPECT_FALSE(rig->IsRotating);
    RunFrames(2);
    EXPECT_LT(Quaternion::Angle(rest, model->LocalRotation()), 0.01f) << "stopped where it began";
}

TEST_F(SceneryArt, TheStreetsPavingLeavesNoPixelBareBetweenItsSquaresWhileTheCameraIsDragged)
{
    // The boutique's camera over the mall's paving, sharp as a dragged frame, moved in steps of less than a pixel.
    const auto street = Place("Shop01", "Project/AssetBundles/Shop01/Shop01_Environment");
    ASSERT_TRUE(street);
    // A fixed size keeps the number of pixels, and with it the result, the same whatever size was
    // set before.
    Screen::SetSize(1280, 720);
    // Multisampling is off because it would blend the magenta of a narrow gap with the paving, and
    // the blend would no longer equal the bare colour.
    const auto camera = Spawn(R"(<Object position="-11, 10, -11" rotation="30, 45, 0">
            <Camera fieldOfView="60" multisampling="false" clearFlags="SolidColor" backgroundColor="#FF00FF"/></Object>)");
    // The same magenta as the camera's background, #FF00FF. Pixels are compared exactly, so the
    // two must be changed together.
    const Color32 bare{255, 0, 255, 255};
    int frames = 0;
    int holes = 0;
    for (int view = 0; view < 200; ++view) {
        // The steps differ along X and Z, so the edges of the squares fall on ever new parts of a
        // pixel. Over 200 views the camera moves about 10.3 along X and 7.5 along Z.
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3{0.0513f, 0, 0.0377f});
        Graphics::DrawFrame();
        // Counts enclosed pixels only, so background that lies open beyond the street is no hole.
        const int found = EnclosedPixels(Graphics::CaptureScreen(), bare);
        // Counts the views with a hole, while the other sum counts pixels: three views with two
        // holes each give 3 and 6.
        frames += found > 0;
        holes += found;
    }
    EXPECT_EQ(holes, 0) << "in " << frames << " views of 200";
}
