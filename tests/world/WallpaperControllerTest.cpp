/*
 * Drives a WallpaperController over three spawned walls through taps, applying, expanding and
 * cancelling, and checks what the walls show and what the callbacks receive. SetUp starts a change
 * with wallpaper 2 in hand before every test, so a test body begins in the middle of a change. The
 * change callback notes its arguments in Applied and Returned and answers with Accepts, while the
 * end callback counts in Ended; the tests steer and read the controller through these four
 * members.
 */
#include "world/surfaces/WallpaperController.h"
#include "data/boutique/Wallpaper.h"
#include "engine/scene/SceneObject.h"
#include "support/game/ScreenTest.h"
#include "world/shop/BoutiqueIndexer.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::QoxaWallpaper;

Ptr<QoxaWallpaper> Paper(int id)
{
    const auto row = New<DB::Wallpaper>();
    row->WallpaperId = id;
    return New<QoxaWallpaper>(row);
}

/// Three walls papered with 1, and the second wallpaper in hand; the view framework for the bubble of a change.
class WallpaperControllerTest : public ScreenTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Layers::Define("WorldOverlay");
        const auto shop = Spawn(R"(<Object><BoutiqueIndexer/>
            <Object id="Walls"><Wall wallIndex="0"/></Object><Object id="Walls"><Wall wallIndex="1"/></Object>
            <Object id="Walls"><Wall wallIndex="2"/></Object></Object>)");
        Controller = Spawn("<Object><WallpaperController/><WallpaperMaterialChanger/></Object>")
                         ->GetComponent<WallpaperController>();
        Controller->BoutiqueIndexer = shop->GetComponent<BoutiqueIndexer>();
        // Two entries for three walls: wall 0 has paper 1 of its own, wall 1 has null and wall 2
        // has no entry at all. The last two show the fallback, which is paper 1 as well.
        Controller->Init({Old, nullptr}, Old);
        Controller->StartChangeWallpaper(
            New,
            [this](const ChangeWallpaperParams& change) {
                Applied.emplace_back(change.WallpapersToApply.at(0).second, Ids(change.CurrentWallpapers));
                // Applied grows with each call, but Returned holds the last call alone.
                Returned.clear();
                for (const auto& [wallpaper, walls] : change.WallpapersToReturn)
                    Returned.emplace_back(wallpaper ? wallpaper->GetId() : -1, walls);
                return Accepts;
            },
            [this] { ++Ended; });
    }

    static std::vector<int> Ids(const WallpaperController::Wallpapers& wallpapers)
    {
        std::vector<int> ids;
        for (const auto& wallpaper : wallpapers)
            ids.push_back(wallpaper ? wallpaper->GetId() : -1);
        return ids;
    }

    Handle<Wall> WallAt(int index) const { return Controller->BoutiqueIndexer->Walls.at(index); }

    // Inside the fixture this member hides the New<> that makes objects, which is why rows are
    // made in the free function Paper.
    Ptr<QoxaWallpaper> Old = Paper(1), New = Paper(2);
    Handle<WallpaperController> Controller;
    std::vector<std::pair<int, std::vector<int>>> Applied;
    std::vector<std::pair<int, int>> Returned;
    int Ended = 0;
    bool Accepts = true;
};

TEST_F(WallpaperControllerTest, TapsPaperWallsASecondTapUndoesAndApplyingSavesEveryWall)
{
    EXPECT_EQ(Ids(Controller->GetAllUsedWallpapers()), (std::vector<int>{1, 1, 1})) << "the fallback fills the rest";
    Controller->OnWallTapped(WallAt(0));
    Controller->OnWallTapped(WallAt(2));
    EXPECT_EQ(New->BuyQuantity, 2);
    Controller->OnWallTapped(WallAt(0));
    EXPECT_EQ(Ids(Controller->GetAllUsedWallpapers()), (std::vector<int>{1, 1, 2}));
    // Counted as they show: by id, and 0 for the walls off the boutique's default.
    EXPECT_EQ(Controller->GetWallpaperCount(2), 1);
    EXPECT_EQ(Controller->GetWallpaperCount(1), 2);
    // This is wall 1, which still shows the default and so counts under id 1 too. Wall 0 has a
    // paper of its own, and wall 2 has 2 pending.
    EXPECT_EQ(Controller->GetWallpaperCount(0), 1);
    Controller->Apply();
    ASSERT_EQ(Applied.size(), 1u);
    EXPECT_EQ(Applied[0], (std::pair<int, std::vector<int>>{1, {1, 1, 2}}));
    EXPECT_EQ(Ended, 1);
    EXPECT_FALSE(Controller->IsChanging());
}

TEST_F(WallpaperControllerTest, ApplyingCountsWhatComesDownByWallpaperInTheOrderFirstTakenDown)
{
    const auto other = Paper(3);
    Controller->Init({other, Old, other}, Old);
    Controller->OnWallTapped(WallAt(1));
    Controller->OnWallTapped(WallAt(0));
    Controller->OnWallTapped(WallAt(2));
    Controller->Apply();
    ASSERT_EQ(Applied.size(), 1u);
    EXPECT_EQ(Applied[0].first, 3);
    // Wall 1 is tapped first, so its paper 1 leads although paper 3 hangs on wall 0. The two walls
    // of paper 3 come down as one entry.
    EXPECT_EQ(Returned, (std::vector<std::pair<int, int>>{{1, 1}, {3, 2}}));
}

TEST_F(WallpaperControllerTest, AChangeThatIsNotTakenStaysPending)
{
    Accepts = false;
    Controller->OnWallTapped(WallAt(1));
    Controller->Apply();
    // The callback is reached and notes the change before it refuses it.
    EXPECT_EQ(Applied.size(), 1u);
    EXPECT_TRUE(Controller->IsChanging());
    EXPECT_EQ(Ids(Controller->GetAllUsedWallpapers()), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Ended, 0);
    Accepts = true;
    Controller->Apply();
    EXPECT_EQ(Applied.back(), (std::pair<int, std::vector<int>>{1, {1, 2, 1}})) << "still one wall to apply";
    EXPECT_EQ(Ended, 1);
}

TEST_F(WallpaperControllerTest, CancellingPutsBackWhatWasThereAndExpandingPapersEveryWall)
{
    Controller->ExpandAll();
    EXPECT_EQ(Ids(Controller->GetAllUsedWallpapers()), (std::vector<int>{2, 2, 2}));
    Controller->Cancel();
    EXPECT_EQ(Ids(Controller->GetAllUsedWallpapers()), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(Applied.empty());
    EXPECT_EQ(Ended, 1);
}

}
