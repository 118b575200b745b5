/*
 * Tests the wallpapers and floor tiles of a boutique: how stored lists are read, corrected and
 * counted, and how a change on screen reaches the save. The fixture fills the catalogue, and
 * LayFloor or the later SetUp gives the services a scene to work on. A floor change runs from
 * SelectBrush through taps, turns and fills to Confirm, CommitTileChanges or CancelBrush; a wall
 * change runs from StartChangeWallpaper through taps to Apply or Cancel. Until it is kept, a
 * change shows only in the scene, while the user's boutique row holds the old grid. The last
 * fixture adds a contest whose requirements are judged by what was kept.
 */
#include "WorldTest.h"
#include "bundles/loaders/PrefabLoader.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Wallpaper.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserWallpaperInventory.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementService.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/grids/TileBrush.h"
#include "kits/grids/TileMatrix.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Widget.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "services/analytics/UserStatLogger.h"
#include "support/game/Commits.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/widgets/UIFollow.h"
#include "world/FloorTileService.h"
#include "world/WallpaperService.h"
#include "world/shop/BoutiqueIndexer.h"
#include "world/surfaces/QoxaFloorTile.h"
#include "world/surfaces/SurfaceRecord.h"
#include "world/surfaces/TileApplierPopover.h"
#include "world/surfaces/TileController.h"
#include "world/surfaces/WallpaperController.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

/// Boutique 1 papers its walls with wallpaper 31 unless told otherwise; 32 carries the colour tag 3. The tiles of order
/// 2 are 12 (feature 5) in boutique 1 and 22 (feature 7) in boutique 2.
class SurfacesTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Add<DB::Boutique>([](auto& b) { b.BoutiqueId = 2; });
        Add<DB::Wallpaper>([](auto& w) { w.WallpaperId = 31, w.BoutiqueId = 1; });
        Add<DB::Wallpaper>([](auto& w) { w.WallpaperId = 32, w.BoutiqueId = 1, w.ColorTagId1 = 3; });
        // A stored floor names a tile by its order less one. Index 0 means tile 11 in boutique 1
        // and 21 in boutique 2, and index 1 means 12 or 22.
        for (const auto& [id, boutique, order, feature] :
             std::vector<std::tuple<int, int, int, int>>{{11, 1, 1, 0}, {12, 1, 2, 5}, {21, 2, 1, 0}, {22, 2, 2, 7}})
            Add<DB::FloorTile>([&](auto& tile) {
                tile.FloorTileId = id, tile.BoutiqueId = boutique, tile.TileOrder = order, tile.FeatureTagId1 = feature;
            });
        Start();
        // The default takes the place of unknown papers, and a count for wallpaper 0 leaves it
        // out.
        Data->GetBoutique(1)->DefaultWallpaperId = 31;
        // The tests write stored grids into the second boutique too, so the player needs a row for
        // it.
        Data->CreateUserBoutique(2);
    }

    /// A floor of two rows and two columns in the first boutique, with its controller, a brush for each of two tiles,
    /// and the floor service, its tiles loaded.
    struct Floor {
        // The controller and the matrix are the very ones the service works on, so a test can read
        // from the matrix what a tap has laid.
        Handle<TileController> Controller;
        Handle<TileMatrix> Matrix;
        std::vector<Handle<TileBrush>> Brushes;
        Ptr<Korrin::Services::FloorTileService> Service;
    };
    Floor LayFloor(bool withCursor = false)
    {
        Layers::Define("WorldOverlay");
        Floor made;
        made.Controller = Spawn("<Object><TileController/></Object>")->GetComponent<TileController>();
        if (withCursor)
            made.Controller->TileCursor = Spawn("<Object/>");
        made.Matrix = Spawn(R"(<Object><TileMatrix rows="2" columns="2"/></Object>)")->GetComponent<TileMatrix>();
        // The index of a brush is the order of its tile less one, so brush 1 lays tile 12.
        for (int index = 0; index < 2; ++index)
            made.Brushes.push_back(TileBrush::Create(fmt::format("Tile{}", index), index));
        made.Controller->Tiles = made.Brushes;
        made.Service = New<Korrin::Services::FloorTileService>(Data, made.Controller);
        // The service gets its floor before it is set up for boutique 1, and the brushes are
        // loaded last.
        made.Service->SetFloor(made.Matrix);
        made.Service->Init(1);
        std::optional<bool> loaded;
        made.Service->PreloadTiles([&](bool result) { loaded = result; });
        // The answer comes through the dispatcher. The number of turns is limited, so that a load
        // that gives no answer cannot hang the test.
        for (int turn = 0; turn < 5 && !loaded; ++turn)
            Dispatcher()->Run();
        return made;
    }
};

TEST_F(SurfacesTest, AStoredWallpaperThatTheGameLacksGivesWayToTheDefault)
{
    // Wallpaper 999 is not in the catalogue. Its place in the list must be kept, as the place is
    // the number of the wall, so the default 31 stands in for it.
    Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid = "[32, 999, 31]";
    Korrin::Services::WallpaperService walls(Data);
    walls.Init(1);
    std::vector<int> ids;
    for (const auto& wallpaper : walls.GetQoxaWallpaperListByBoutique(1))
        ids.push_back(wallpaper->GetId());
    EXPECT_EQ(ids, (std::vector<int>{32, 31, 31}));
    EXPECT_EQ(walls.GetWallPaperCount(1, 0), 1) << "what is not the default";
    // Both the stored 31 and the one that replaced 999 are counted.
    EXPECT_EQ(walls.GetWallPaperCount(1, 31), 2);
    // The tag is written as the letter c and the colour number, so c3 finds wallpaper 32 by its
    // ColorTagId1. A brand of 0 asks for no brand in particular.
    EXPECT_EQ(walls.GetWallPaperCountByTagAndBrand(1, "c3", 0), 1);
    EXPECT_EQ(walls.GetWallPaperCountByTagAndBrand(1, "c3", 5), 0) << "no wallpaper is of that brand";

    // Saving writes the corrected list, so after the reopening 999 is gone from the stored text as
    // well.
    walls.SaveWallpaperConfiguration(walls.GetQoxaWallpaperListByBoutique(1), 1);
    Reopen();
    Start();
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(), "[32, 31, 31]");
}

// Saves of some boutiques hold one wall too many, from a layout that had it. The first listing takes it out of each
// boutique whose list has the length of that layout, and of no other, once; a stored empty list of flags asks for
// nothing.
TEST_F(SurfacesTest, TheFirstListingTakesTheSurplusWallOutOfTheBoutiquesThatHaveItOnce)
{
    // The papers are numbered from 100 by their place, so a list of 14 runs from 100 to 113 and
    // shows which place was taken out.
    const auto walls = [](int count) {
        std::vector<int> ids(count);
        std::iota(ids.begin(), ids.end(), 100);
        return SurfaceRecord::List(ids);
    };
    using Vessa::IO::Preferences;
    const auto stored = [&](int boutique) {
        return Data->GetUserBoutiqueByBoutiqueId(boutique)->WallpaperIdGrid.Get();
    };
    Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid = walls(14);
    Data->GetUserBoutiqueByBoutiqueId(2)->WallpaperIdGrid = walls(14);
    Korrin::Services::WallpaperService service(Data);
    EXPECT_EQ(service.IsFirstTimeOpenUpdatedBoutique(), std::vector<bool>{true}) << "none stored";
    // Listing boutique 2 corrects boutique 1: the correction goes over the player's boutiques and
    // not only the one asked for.
    service.GetQoxaWallpaperListByBoutique(2);
    // Paper 111 is missing, the twelfth wall at index 11. The two behind it move up, and 13 are
    // left.
    EXPECT_EQ(stored(1), "[100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 112, 113]");
    EXPECT_EQ(stored(2), walls(14)) << "that boutique never had the wall";
    EXPECT_EQ(Preferences::Instance()->GetArrayList("is_first_time_open_updated_boutique").Serialize(), "[false]");

    // The list has the surplus length again, but the stored flag is false by now, so the length
    // alone does not start the correction.
    Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid = walls(14);
    service.GetQoxaWallpaperListByBoutique(1);
    EXPECT_EQ(stored(1), walls(14)) << "once only";

    Preferences::Instance()->SetArrayList("is_first_time_open_updated_boutique", Json::List());
    // A new service is made after the preference was changed, so that what the first service did
    // cannot decide the result.
    Korrin::Services::WallpaperService later(Data);
    later.GetQoxaWallpaperListByBoutique(1);
    EXPECT_EQ(stored(1), walls(14));
}

TEST_F(SurfacesTest, OldWallsPassTheirPaperToTheWallsOfALevelThatStandWhereTheyStoodOrChangeNothing)
{
    using Vessa::Loader::PrefabLoader;
    // Walls along x, each numbered as given.
    const auto layout = [&](const std::string& name, const std::vector<std::pair<int, int>>& walls) {
        std::string xml = "<Object><BoutiqueIndexer/>";
        for (const auto& [x, index] : walls)
            xml += fmt::format(R"(<Object id="Walls" position="{}, 0, 0"><Wall wallIndex="{}"/></Object>)", x, index);
        AddResource("Project/AssetBundles/Shop01/" + name + ".xml", xml + "</Object>");
    };
    // In the first layout the position equals the wall number, so the position of a wall in a
    // later layout tells directly which old wall stood there.
    layout("Shop01", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    layout("Shop01_L02", {{4, 0}, {3, 1}, {1, 2}, {0, 3}});
    layout("Shop01_L03", {{4, 0}, {9, 1}});
    // This switch is static and shared by the whole process. It makes the loader read the layouts
    // added above, and it is set back at the end of the test.
    PrefabLoader::LoadPrefabFrom = Vessa::Loader::LoadPrefabFrom::Resources;
    const auto owned = Data->GetUserBoutiqueByBoutiqueId(1);
    owned->WallpaperIdGrid = "[31, 32]";
    Korrin::Services::WallpaperService walls(Data);

    // The first layout's walls past the end of the list take its last paper. The level's layout goes with every
    // reference to it, another holder's too; the first layout stays loaded.
    const auto level = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01_L02");
    level->Load().RunToEnd();
    walls.RemapWallpaper(1, 2);
    // The old walls 0 to 4 show 31, 32, 32, 32, 32. The new walls stand at 4, 3, 1 and 0 and so
    // take 32, 32, 32 and 31: only the last one stands where 31 hung.
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(), "[32, 32, 32, 31]");
    EXPECT_TRUE(level->Unloaded());
    const auto first = PrefabLoader::GetOrCreate("Shop01", "Project/AssetBundles/Shop01/Shop01");
    EXPECT_TRUE(first->Started() && !first->Unloaded());
    // A wall that stands where none stood would leave a hole that moves every later paper: nothing is saved.
    EXPECT_THROW(walls.RemapWallpaper(1, 3), FormatError);
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(), "[32, 32, 32, 31]");
    PrefabLoader::LoadPrefabFrom = Vessa::Loader::LoadPrefabFrom::AssetBundles;
}

TEST_F(SurfacesTest, TheCataloguesJoinWhatThePlayerHoldsOfEachWallpaperAndTile)
{
    Add<DB::UserWallpaperInventory>([](auto& row) { row.WallpaperId = 32, row.Quantity = 2; });
    Korrin::Services::WallpaperService walls(Data);
    EXPECT_EQ(walls.GetQoxaWallpaper(32)->Inventory->Quantity, 2);
    EXPECT_FALSE(walls.GetQoxaWallpaper(31)->Inventory) << "a wallpaper never bought has no row, and gets none";
    // Looking up the entry must not create an inventory row as a side effect, so the table itself
    // is checked too.
    EXPECT_FALSE(Data->Table<DB::UserWallpaperInventory>().Where(&DB::UserWallpaperInventory::WallpaperId, 31).Any());

    // The catalogue needs no controller: entries and stored floors can be read without a scene.
    Korrin::Services::FloorTileService floors(Data, nullptr);
    floors.Init(1);
    EXPECT_EQ(floors.GetQoxaFloorTile(12)->Inventory, Data->GetUserFloorTileInventory(12));
}

// A floor tile is downloaded with its thumbnail and its boutique's floor bundle, and stays so; an entry made without a
// row answers as an empty one.
TEST_F(SurfacesTest, AFloorTileIsDownloadedWithItsBoutiquesFloorBundleAndStaysSo)
{
    // Creates an empty file where the game looks for the download. That is enough, as the answer
    // depends on the file being there and not on its content.
    const auto download = [](const std::string& name) {
        const std::string path = Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(name);
        Directory::Create(Path::DirectoryName(path));
        File::WriteAllText(path, "");
        return path;
    };
    Data->GetBoutique(1)->FloorTilePrefab = "FloorTile.Shop01";
    Korrin::Services::FloorTileService floors(Data, nullptr);
    floors.Init(1);
    const auto tile = floors.GetQoxaFloorTile(12);
    const std::string thumbnail = download(tile->Cover->FloorTileThumbnail());
    // This answer of false is not remembered: the same entry says true as soon as the bundle is
    // there as well.
    EXPECT_FALSE(tile->IsObjectDownloaded()) << "the model comes in the floor bundle";
    const std::string bundle = download("FloorTile.Shop01.ggl.assetbundle");
    EXPECT_TRUE(tile->IsObjectDownloaded());
    // With both files gone a new look at the disk would say false, so the true below can only be
    // the remembered answer.
    File::Delete(thumbnail);
    File::Delete(bundle);
    EXPECT_TRUE(tile->IsObjectDownloaded()) << "for the rest of the run";

    // An entry without a row must answer every question without reading the missing row. Its
    // number and display order are both 99, and its name is empty.
    const auto bareTile = New<Korrin::Services::QoxaFloorTile>(nullptr);
    const auto bareWallpaper = New<Korrin::Services::QoxaWallpaper>(nullptr);
    for (const Korrin::Services::SurfaceElement* bare :
         std::initializer_list<const Korrin::Services::SurfaceElement*>{bareTile.get(), bareWallpaper.get()}) {
        EXPECT_EQ(bare->GetId(), 99);
        EXPECT_EQ(bare->GetDisplayOrder(), 99);
        EXPECT_EQ(bare->GetName(), "");
        EXPECT_FALSE(bare->IsGemItem());
    }
    // No file was created for this entry, yet it counts as downloaded.
    EXPECT_TRUE(bareWallpaper->IsObjectDownloaded());
}

TEST_F(SurfacesTest, AnotherBoutiquesFloorIsCountedWithItsOwnTiles)
{
    // Three cells hold index 1 and one holds index 0. In boutique 2 these are three tiles of 22
    // and one of 21.
    Data->GetUserBoutiqueByBoutiqueId(2)->FloorTileIdGrid =
        R"({"tile_grid":[1,1,1,0],"tile_rotation_grid":[0,0,0,0],"tile_grid_row_count":2,"tile_grid_column_count":2})";
    Korrin::Services::FloorTileService floors(Data, nullptr);
    // The service is set up for boutique 1 while the counts ask for boutique 2, so the indices
    // must be read against the tiles of the boutique asked for.
    floors.Init(1);
    EXPECT_EQ(floors.GetFloorTileCount(2, 22), 3);
    // Tile 12 has the same order as 22 but belongs to the other boutique. Matching by index alone
    // would give 3.
    EXPECT_EQ(floors.GetFloorTileCount(2, 12), 0);
    EXPECT_EQ(floors.GetFloorTileCount(2, 21), 1) << "the first tile counts where it lies";
    EXPECT_EQ(floors.GetFloorTileCount(2, 0), 3) << "whatever is not the first tile";
    // The tag is written as f and the feature number: 7 belongs to tile 22, while the 5 asked for
    // next belongs to tile 12 of the other boutique.
    EXPECT_EQ(floors.GetFloorTileCountByTagAndBrand(2, "f7", 0), 3);
    EXPECT_EQ(floors.GetFloorTileCountByTagAndBrand(2, "f5", 0), 0);
    EXPECT_EQ(floors.GetFloorTileCountByTagAndBrand(2, "f7", 6), 0) << "no floor tile is of that brand";
    // With the tag 0 the brand is not looked at. The result is all four cells, where
    // GetFloorTileCount(2, 0) leaves out the one with the first tile.
    EXPECT_EQ(floors.GetFloorTileCountByTagAndBrand(2, "0", 6), 4) << "what is not the default, of any brand";
}

TEST_F(SurfacesTest, BrushesThatDoNotLoadAreReportedAndTheStoredFloorStillCounts)
{
    Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid =
        R"({"tile_grid":[1,0],"tile_rotation_grid":[0,0],"tile_grid_row_count":1,"tile_grid_column_count":2})";
    // Without a controller there are no brushes to load, so the load has to report false instead
    // of giving no answer.
    const auto floors = New<Korrin::Services::FloorTileService>(Data, nullptr);
    floors->Init(1);
    std::optional<bool> loaded;
    floors->PreloadTiles([&](bool result) { loaded = result; });
    for (int turn = 0; turn < 5 && !loaded; ++turn)
        Dispatcher()->Run();
    // An empty optional does not equal false, so this also fails when the callback did not come at
    // all.
    EXPECT_EQ(loaded, false);
    EXPECT_EQ(floors->GetFloorTileCount(12), 1);
}

TEST_F(SurfacesTest, TilesAreLaidByTapsTakenBackByASecondAndKeptOnlyWhenConfirmed)
{
    const auto [controller, floor, brushes, floors] = LayFloor();
    const auto tile = floors->GetQoxaFloorTile(12);
    ASSERT_TRUE(tile);

    int ended = 0;
    // The callback tells the one who chose the brush that the painting has ended; the counter
    // shows which ways of ending call it.
    floors->SelectBrush(tile, [&] { ++ended; });
    floors->OnTileSelected(0, 0);
    floors->OnTileSelected(1, 1);
    // The brush has not turned between the two taps, so the second one takes the cell back.
    floors->OnTileSelected(1, 1);
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 1);
    EXPECT_EQ(floor->GetTile(1, 1)->Index, 0) << "the second tap took it back";
    EXPECT_EQ(floors->CalculateCost().Qty, 1) << "the first tile is not given back";
    EXPECT_EQ(floors->CalculateCost().FloorTileId, 12);
    const auto painted = [&] { return Data->UserStatLogger()->TilePainted.Get(); };
    // The statistic is compared with its value from before, so the check does not depend on where
    // the counter starts.
    const int paintedBefore = painted();
    floors->Confirm();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(painted() - paintedBefore, 1);
    EXPECT_EQ(floors->GetFloorTileCount(12), 1);
    EXPECT_EQ(FloorPlan::StoredTiles(Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid),
              (std::vector<int>{1, 0, 0, 0}));

    // A cell that shows the brush already stays as it is; one that covers another tile counts both kinds.
    floors->SelectBrush(floors->GetQoxaFloorTile(11), {});
    // Brush 0 meets a cell that already shows tile 0, so nothing is laid and nothing is charged.
    floors->OnTileSelected(1, 1);
    EXPECT_EQ(floors->CalculateCost().Qty, 0);
    floors->OnTileSelected(0, 0);
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 0);
    // One cell was laid, but it covers a tile of 12 with one of 11, and each kind counts once: 1 +
    // 1 = 2.
    EXPECT_EQ(floors->CalculateCost().Qty, 2);
    floors->OnTileSelected(0, 0);
    floors->OnTileSelected(0, 0);
    EXPECT_EQ(floors->CalculateCost().Qty, 2) << "both kinds were touched, though the cell was given back once";
    // Cancelling brings back the last confirmed floor, here tile 12 in the first cell, and not an
    // empty one.
    floors->CancelBrush();
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 1);
    EXPECT_EQ(painted() - paintedBefore, 1);

    floors->SelectBrush(tile, {});
    // The fill lays the brush on the whole floor but, like a tap, only for the time being: the
    // stored count stays 1 after the cancel.
    floors->PaintAllTile();
    EXPECT_EQ(floor->GetTile(1, 0)->Index, 1);
    floors->CancelBrush();
    EXPECT_EQ(floor->GetTile(1, 0)->Index, 0) << "what was not confirmed goes";
    EXPECT_EQ(floors->GetFloorTileCount(12), 1);
    EXPECT_EQ(tile->BuyQuantity, 1);

    // A second tap with the brush turned since turns the cell; one more with the same turn takes it back. Each cell
    // keeps the turn it was laid with, and the price shows for as many cells as were laid.
    int committedEnded = 0;
    floors->SelectBrush(tile, [&] { ++committedEnded; });
    floors->OnTileSelected(1, 0);
    floors->OnTileSelected(0, 1);
    EXPECT_EQ(tile->BuyQuantity, 2);
    // A turn changes the brush and also the cell laid last. The brush now differs from the turn of
    // cell (1, 0), which was laid earlier with turn 0.
    floors->Rotate();
    EXPECT_EQ(floor->GetTile(0, 1)->QuarterTurns, 1) << "the cell laid last turns with the brush";
    // The cell has turn 0 and the brush turn 1, so the tap lays it again instead of taking it
    // back. It is now the cell laid last, which is why the next turn moves it on to 2.
    floors->OnTileSelected(1, 0);
    EXPECT_EQ(floor->GetTile(1, 0)->Index, 1) << "laid again, not taken back";
    EXPECT_EQ(floor->GetTile(1, 0)->QuarterTurns, 1);
    floors->Rotate();
    EXPECT_EQ(floor->GetTile(1, 0)->QuarterTurns, 2);
    floors->OnTileSelected(1, 0);
    EXPECT_EQ(floor->GetTile(1, 0)->Index, 0) << "the same turn again takes it back";
    EXPECT_EQ(tile->BuyQuantity, 1);
    // Laid once more, the cell takes the brush's present turn of 2, and this is what gets saved.
    floors->OnTileSelected(1, 0);
    EXPECT_EQ(tile->BuyQuantity, 2);
    const int paintedBeforeCommit = painted();
    // A commit keeps the floor as a confirmation does, but it neither calls the callback nor adds
    // to the statistic. The price goes back to one tile.
    floors->CommitTileChanges();
    EXPECT_FALSE(floors->IsPainting());
    EXPECT_EQ(tile->BuyQuantity, 1);
    EXPECT_EQ(painted(), paintedBeforeCommit) << "a commit is silent";
    EXPECT_EQ(committedEnded, 0) << "even to the one who chose the tile";
    // The grid is stored column by column, down the rows first: (0, 0), (1, 0), (0, 1), (1, 1).
    // The turns 0, 2, 1, 0 therefore give turn 2 to cell (1, 0) and turn 1 to cell (0, 1).
    const auto saved = Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid.Get();
    EXPECT_EQ(saved, R"({"tile_grid":[1, 1, 1, 0], "tile_rotation_grid":[0, 2, 1, 0], "tile_grid_row_count":2, )"
                     R"("tile_grid_column_count":2})");

    // Another tile chosen while painting undoes the painting without ending it for the catalogue, which has chosen
    // the new tile already.
    int firstEnded = 0, secondEnded = 0;
    floors->SelectBrush(floors->GetQoxaFloorTile(11), [&] { ++firstEnded; });
    floors->OnTileSelected(0, 0);
    floors->SelectBrush(tile, [&] { ++secondEnded; });
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 1) << "undone";
    // Filling the floor lays the brush as it is turned now on every cell, on one laid before with another turn too.
    floors->OnTileSelected(1, 1);
    floors->OnTileSelected(0, 1);
    // A newly chosen brush starts unturned, so both cells were laid with turn 0. This turn moves
    // only (0, 1), the one laid last, and (1, 1) stays at 0 for the fill to correct.
    floors->Rotate();
    ASSERT_EQ(floor->GetTile(1, 1)->QuarterTurns, 0);
    floors->PaintAllTile();
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_EQ(floor->GetTile(row, column)->Index, 1) << row << "," << column;
        EXPECT_EQ(floor->GetTile(row, column)->QuarterTurns, 1) << row << "," << column;
    }
    // Both the index and the turn come back from the saved floor: (1, 1) is tile 0 again, and (1,
    // 0) has its saved turn of 2.
    floors->CancelBrush();
    EXPECT_EQ(secondEnded, 1);
    floors->CancelBrush();
    EXPECT_EQ(secondEnded, 2) << "a cancel tells the one who chose the tile, painting or not";
    EXPECT_EQ(floor->GetTile(1, 1)->Index, 0);
    EXPECT_EQ(floor->GetTile(1, 0)->QuarterTurns, 2);

    // A cell laid with another turn, whose floor already shows the brush as it is turned at the fill, shows that floor
    // again: left as laid, the filled floor would keep one cell turned otherwise and save it so.
    floors->SelectBrush(tile, {});
    // The saved floor shows tile 12 with turn 2 here. The new brush has turn 0, so the cell is
    // laid again although the tile is the same.
    floors->OnTileSelected(1, 0);
    ASSERT_EQ(floor->GetTile(1, 0)->QuarterTurns, 0);
    // This cell becomes the one laid last, so the two turns below move it and leave (1, 0) at 0.
    floors->OnTileSelected(1, 1);
    floors->Rotate();
    floors->Rotate();
    // The brush is at turn 2, just what the saved floor shows in (1, 0). The fill has to take away
    // the cell laid there with turn 0, or the saved turns would read 2, 0, 2, 2.
    floors->PaintAllTile();
    EXPECT_EQ(floor->GetTile(1, 0)->QuarterTurns, 2);
    floors->Confirm();
    EXPECT_EQ(Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid.Get(),
              R"({"tile_grid":[1, 1, 1, 1], "tile_rotation_grid":[2, 2, 2, 2], "tile_grid_row_count":2, )"
              R"("tile_grid_column_count":2})");
    // The brushes were created directly by LayFloor and not spawned from markup, so the test
    // destroys them itself.
    for (const auto& brush : brushes)
        DestroyNow(brush->GetObject());
}

// A floor confirmed while the save refuses it shows again what the save holds, in play and in the boutique's row; the
// brush stays in hand, and the next confirmation keeps what is laid.
TEST_F(SurfacesTest, TilesWhoseSaveFailsGoBackToTheSavedFloor)
{
    const auto [controller, floor, brushes, floors] = LayFloor();
    const auto tile = floors->GetQoxaFloorTile(12);
    ASSERT_TRUE(tile);
    const auto stored = [&] { return FloorPlan::StoredTiles(Data->GetUserBoutiqueByBoutiqueId(1)->FloorTileIdGrid); };
    const auto before = stored();

    floors->SelectBrush(tile, {});
    floors->OnTileSelected(0, 0);
    ASSERT_EQ(floor->GetTile(0, 0)->Index, 1);
    {
        // Commits that touch this table are refused for as long as the object lives. The block
        // ends it, so that the second confirmation can go through.
        const RefusedCommits refused(Data, {"user_boutique"});
        EXPECT_THROW(floors->Confirm(), SQLite::SQLiteException);
    }
    // The scene, the count and the stored grid must all agree again. A tile left in the scene
    // would show a floor that the save does not have.
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 0);
    EXPECT_EQ(floors->GetFloorTileCount(12), 0);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(tile->BuyQuantity, 1) << "the price shows for one tile again";

    // SelectBrush is not called again: the failed confirmation left the brush in hand, so a tap
    // lays at once.
    floors->OnTileSelected(0, 0);
    floors->Confirm();
    EXPECT_EQ(floor->GetTile(0, 0)->Index, 1);
    EXPECT_EQ(stored(), (std::vector<int>{1, 0, 0, 0}));
}

/// The surfaces with the view framework, for the bubble of a change.
class TileApplierTest : public ScreenTest, public SurfacesTest {};

// After a fill the cursor keeps to the cell tapped before it: the cells that the fill laid take that cell's place for
// the cursor, when the last of them turns with the brush or one of them is tapped to turn it.
TEST_F(TileApplierTest, AfterAFillTheCursorStaysOverTheCellTappedBeforeIt)
{
    const auto [controller, floor, brushes, floors] = LayFloor(true);
    // Only X and Z are compared, as the height of the cursor over the floor does not matter here.
    const auto cursorAt = [&] {
        const Vector3 at = controller->TileCursor->GetTransform()->Position();
        return Vector2{at.X, at.Z};
    };
    const auto centreOf = [&](int row, int column) {
        const Vector3 at = floor->TileCentre(row, column);
        return Vector2{at.X, at.Z};
    };

    floors->SelectBrush(floors->GetQoxaFloorTile(12), {});
    floors->OnTileSelected(0, 0);
    EXPECT_EQ(cursorAt(), centreOf(0, 0));
    floors->PaintAllTile();
    // The turn goes to the cell laid last, which is now (1, 1) from the fill, so the cursor must
    // not simply follow the cell that turns.
    floors->Rotate();
    EXPECT_EQ(floor->GetTile(1, 1)->QuarterTurns, 1) << "the cell that the fill laid last turns";
    EXPECT_EQ(floor->GetTile(0, 0)->QuarterTurns, 0);
    EXPECT_EQ(cursorAt(), centreOf(0, 0)) << "not over the cell that turned";
    // The fill laid this cell with turn 0 and the brush has turn 1, so the tap turns the cell. It
    // still counts as laid by the fill, and the cursor stays.
    floors->OnTileSelected(1, 0);
    EXPECT_EQ(floor->GetTile(1, 0)->QuarterTurns, 1) << "laid again, turned";
    EXPECT_EQ(cursorAt(), centreOf(0, 0));
    // The first of these taps takes the cell back, which ends its tie to the fill. The second lays
    // it as a cell of its own, and the cursor moves there.
    floors->OnTileSelected(1, 0);
    floors->OnTileSelected(1, 0);
    EXPECT_EQ(cursorAt(), centreOf(1, 0)) << "taken back and laid by a tap, it has its own place";
    floors->CancelBrush();
    for (const auto& brush : brushes)
        DestroyNow(brush->GetObject());
}

TEST_F(TileApplierTest, ThePopoverShowsOnceFollowsItsTargetAndShowsItsTotalOnlyWhileBought)
{
    Layers::Define("WorldOverlay");
    const auto row = New<DB::FloorTile>();
    row->DisplayName = "Honey Oak";
    const auto tile = New<Korrin::Services::QoxaFloorTile>(row);
    TileApplierPopoverController popover;
    int applied = 0, turned = 0;

    // Misuse while closed changes nothing.
    popover.SetFollowTarget(nullptr, 1250);
    popover.ClosePopover();
    EXPECT_FALSE(popover.IsShowing());

    // Only the first and the last callback are given. The buttons without one are hidden, and
    // running the cancel command without its callback does nothing.
    popover.ShowPopover(tile, "Honey Oak", {[&] { ++applied, popover.ClosePopover(); }, {}, {}, [&] { ++turned; }});
    const auto model = popover.ViewModel();
    ASSERT_TRUE(model && popover.Popover());
    EXPECT_EQ(model->TotalCost, 0) << "no cost was kept from before it showed";
    popover.ShowPopover(tile, "Walnut", {});
    EXPECT_EQ(popover.ViewModel(), model) << "a second show keeps the first";
    const auto target = Spawn("<Object/>")->GetTransform();
    popover.SetFollowTarget(target, 1250);
    // The view takes over the values of its model during a frame, so frames are run before the
    // labels and buttons are read.
    RunFrames(1);
    const auto view = popover.Popover();
    EXPECT_EQ(view->GetComponent<UIFollow>()->Target, target);
    EXPECT_EQ(view->NameLabel->Text(), "Honey Oak");
    EXPECT_TRUE(view->RotateButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(view->CancelButton->GetObject()->IsActiveSelf()) << "nothing to cancel with";
    EXPECT_FALSE(view->InfoButton->GetObject()->IsActiveSelf()) << "a tile without tags has no tag line";
    EXPECT_FALSE(view->TotalCostLabel->GetObject()->IsActiveSelf()) << "a change that is not bought shows no total";
    // The total has been known since the target was set; this switch only decides whether it is
    // shown.
    popover.SetIsBuy(true);
    RunFrames(1);
    EXPECT_TRUE(view->TotalCostLabel->GetObject()->IsActiveSelf());
    EXPECT_EQ(view->TotalCostLabel->Text(), "Total: 1250");

    model->RotateCommand.Execute();
    model->CancelCommand.Execute();
    EXPECT_EQ(turned, 1);
    // Applying closes the bubble from inside its own button.
    model->ApplyCommand.Execute();
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(popover.IsShowing());
    // The popover counts as closed at once, but the view goes only during the next frame. Until
    // then the button that closed it still exists.
    RunFrames(1);
    EXPECT_FALSE(view);
}

TEST_F(TileApplierTest, AtTheTopOfTheScreenThePopoverHangsUnderItsMarkerInsteadOfOverIt)
{
    Layers::Define("WorldOverlay");
    Spawn(R"(<Object tag="MainCamera"><Camera/></Object>)");
    const auto row = New<DB::FloorTile>();
    const auto tile = New<Korrin::Services::QoxaFloorTile>(row);
    TileApplierPopoverController popover;
    popover.ShowPopover(tile, "Honey Oak", {[] {}, {}, {}, {}});
    const auto marker = Spawn("<Object/>")->GetTransform();
    popover.SetFollowTarget(marker, 0);
    // Moves the marker, lets the popover follow, and returns the vertical pivot. At 0 the bottom
    // edge is at the marker and the popover is above it; at 1 the top edge is there and it hangs
    // below.
    const auto pivot = [&](Vector3 at) {
        marker->SetPosition(at);
        RunFrames(2);
        return popover.Popover()->GetComponent<Ui::Widget>()->Pivot().Y;
    };
    EXPECT_EQ(pivot({0, 0, 10}), 0) << "in the middle it hangs over its marker";
    EXPECT_EQ(pivot({0, 4, 10}), 0) << "high, with room over it still";
    EXPECT_EQ(pivot({0, 5.5f, 10}), 1) << "at the top, with no room over it, under it";
    // Moving the marker down again checks that the pivot returns to 0 and does not stay turned
    // over.
    EXPECT_EQ(pivot({0, -4, 10}), 0);
    popover.ClosePopover();
}

}

namespace {

/// A boutique contest that asks for two walls of wallpaper 32 and a tile of 12, over the scene's walls and floor.
class SurfaceRequirementsTest : public ScreenTest, public SurfacesTest {
protected:
    void SetUp() override
    {
        SurfacesTest::SetUp();
        Layers::Define("WorldOverlay");
        Add<DB::Contest>([](DB::Contest& contest) {
            contest.ContestId = 950, contest.ContestType = "sn_boutique", contest.Brand = "vessa";
            contest.RequireCharacterId = 1;
        });
        for (const auto& [label, id, quantity] :
             std::vector<std::tuple<const char*, int, int>>{{"Wallpaper", 32, 2}, {"FloorTile", 12, 1}}) {
            // The requirement is added first, because the content row below refers to it by the
            // number it gets there.
            const auto requirement = Add<DB::ContestRequirement>([&](DB::ContestRequirement& row) {
                row.ContestId = 950, row.RequirementType = "BoutiqueFurniture", row.Quantity = quantity;
                row.MetaCategoryId = 4;
            });
            Add<DB::ContestRequirementContent>([&](DB::ContestRequirementContent& row) {
                row.ContestRequirementId = requirement->ContestRequirementId, row.Label = label, row.IntValue = id;
            });
        }
        // Three walls for a requirement of two, so that one wall can keep its old paper.
        const auto shop = Spawn(R"(<Object><BoutiqueIndexer/>
            <Object id="Walls"><Wall wallIndex="0"/></Object><Object id="Walls"><Wall wallIndex="1"/></Object>
            <Object id="Walls"><Wall wallIndex="2"/></Object></Object>)");
        Spawn("<Object><WallpaperController/><WallpaperMaterialChanger/></Object>");
        Game->WallpaperService = New<Korrin::Services::WallpaperService>(Data);
        // The service needs the walls of the scene to paper them, so it gets them before it is set
        // up for the boutique.
        Game->WallpaperService->SetBoutiqueIndexer(shop->GetComponent<BoutiqueIndexer>());
        Game->WallpaperService->Init(1);

        Tiles = Spawn("<Object><TileController/></Object>")->GetComponent<TileController>();
        const auto floor = Spawn(R"(<Object><TileMatrix rows="2" columns="2"/></Object>)")->GetComponent<TileMatrix>();
        for (int index = 0; index < 2; ++index)
            Brushes.push_back(TileBrush::Create(fmt::format("Tile{}", index), index));
        Tiles->Tiles = Brushes;
        Game->FloorTileService = New<Korrin::Services::FloorTileService>(Data, Tiles);
        Game->FloorTileService->SetFloor(floor);
        Game->FloorTileService->Init(1);
        std::optional<bool> loaded;
        Game->FloorTileService->PreloadTiles([&](bool result) { loaded = result; });
        for (int turn = 0; turn < 5 && !loaded; ++turn)
            Dispatcher()->Run();

        // The requirement service comes last, when the game already holds both surface services
        // that it judges by. The test keeps a pointer to the same service that the game uses.
        Game->ContestRequirementService = Requirements = New<Korrin::Services::ContestRequirementService>(Data, Game);
        Requirements->SetActiveContest(950, 1);
    }

    void TearDown() override
    {
        // The brushes go before the base class takes down the game and its data.
        for (const auto& brush : Brushes)
            DestroyNow(brush->GetObject());
        SurfacesTest::TearDown();
    }

    // The index follows the order in which SetUp added the requirements: 0 is the wallpaper, 1 the
    // floor tile. Any other index makes at() throw.
    bool IsMet(int index) const { return Requirements->CurrentContestRequirements().at(index)->IsMetRequirement; }

    Handle<TileController> Tiles;
    std::vector<Handle<TileBrush>> Brushes;
    Ptr<Korrin::Services::ContestRequirementService> Requirements;
};

}

TEST_F(SurfaceRequirementsTest, PaperedWallsAndLaidTilesMeetTheirRequirementsOnlyOnceApplied)
{
    ASSERT_EQ(Requirements->CurrentContestRequirements().size(), 2u);
    EXPECT_FALSE(IsMet(0));
    EXPECT_FALSE(IsMet(1));

    const auto walls = Scene::FindFirst<WallpaperController>();
    int ended = 0;
    Game->WallpaperService->StartChangeWallpaper(32, {}, [&] { ++ended; });
    // Two taps reach the two walls asked for, but pending walls do not count, so nothing is met
    // until Apply.
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(0));
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(2));
    EXPECT_FALSE(IsMet(0)) << "papered, but not applied";
    walls->Apply();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(IsMet(0));
    // Each requirement is judged by its own surface: the papered walls leave the one for the floor
    // tile unmet.
    EXPECT_FALSE(IsMet(1));

    const auto tile = Game->FloorTileService->GetQoxaFloorTile(12);
    ASSERT_TRUE(tile);
    Game->FloorTileService->SelectBrush(tile, {});
    Game->FloorTileService->OnTileSelected(1, 0);
    EXPECT_FALSE(IsMet(1)) << "laid, but not confirmed";
    Game->FloorTileService->Confirm();
    EXPECT_TRUE(IsMet(1));
    // The walls still count after the floor is judged, as after a boutique load.
    EXPECT_TRUE(IsMet(0));

    // Cancelled by the service, the change tells its starter while the pending wall still shows, then undoes it.
    std::vector<int> seen;
    // The callback notes what the first wall shows at the moment it is told. 31 means that it was
    // called before the undoing, 32 that it came too late.
    Game->WallpaperService->StartChangeWallpaper(31, {},
                                                 [&] { seen.push_back(walls->GetAllUsedWallpapers()[0]->GetId()); });
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(0));
    Game->WallpaperService->Cancel();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 31);
    EXPECT_EQ(walls->GetAllUsedWallpapers()[0]->GetId(), 32);

    // Papering one of the two walls back takes the requirement away again.
    Game->WallpaperService->StartChangeWallpaper(31, {}, {});
    // Wall 2 goes back to 31, so only wall 0 still has 32: one wall where two are asked for.
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(2));
    walls->Apply();
    EXPECT_FALSE(IsMet(0));
    EXPECT_TRUE(IsMet(1));
}

// Walls applied while the save refuses them stay pending, as the save holds the old ones: cancelled, they show the
// saved paper again; applied once the save takes them, they are kept.
TEST_F(SurfaceRequirementsTest, WallsWhoseSaveFailsStayPendingUntilAppliedAgainOrCancelled)
{
    const auto walls = Scene::FindFirst<WallpaperController>();
    const auto stored = [&] { return Data->GetUserBoutiqueByBoutiqueId(1)->WallpaperIdGrid.Get(); };
    const std::string before = stored();
    const int old = walls->GetAllUsedWallpapers()[0]->GetId();
    // If the first wall already had 32, the test could not tell a kept paper from an old one.
    ASSERT_NE(old, 32);
    int ended = 0;
    Game->WallpaperService->StartChangeWallpaper(32, {}, [&] { ++ended; });
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(0));
    {
        const RefusedCommits refused(Data, {"user_boutique"});
        EXPECT_THROW(walls->Apply(), SQLite::SQLiteException);
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ended, 0) << "still pending";
    // No wall is tapped again: the change was still pending after the failure, and this Apply
    // saves the same wall.
    walls->Apply();
    EXPECT_EQ(ended, 1);
    EXPECT_NE(stored(), before);
    EXPECT_EQ(walls->GetAllUsedWallpapers()[0]->GetId(), 32);

    Game->WallpaperService->StartChangeWallpaper(31, {}, {});
    walls->OnWallTapped(walls->BoutiqueIndexer->Walls.at(0));
    // Taken after the tap but before Apply, so this is still the list with 32 that the earlier
    // Apply saved.
    const std::string papered = stored();
    {
        const RefusedCommits refused(Data, {"user_boutique"});
        EXPECT_THROW(walls->Apply(), SQLite::SQLiteException);
    }
    // The cancel goes back to the paper saved last, 32, and not to the one the wall had when the
    // test began.
    Game->WallpaperService->Cancel();
    EXPECT_EQ(walls->GetAllUsedWallpapers()[0]->GetId(), 32);
    EXPECT_EQ(stored(), papered);
}
