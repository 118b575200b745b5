/*
 * Checks the album in which bought deals are collected, four to a page, with a reward for each
 * full page that has a set. The fixture writes deals and reward sets into the save, starts the
 * player and then hands the controller its services. Purchases are either written straight into
 * the save or made through the deal popup, and an album opened afterwards works out its pages,
 * stamps and texts from them. Some tests read the view models, others tap and drag on the screen
 * and wait for it to settle before they look.
 */
#include "controller/GameController.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/RewardDealSetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "engine/scene/SceneObject.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "features/store/DealPictures.h"
#include "features/store/DealReviewPanelViewModel.h"
#include "features/store/QoxaIapService.h"
#include "features/store/SpecialDealService.h"
#include "features/store/SpecialDealViewModel.h"
#include "foundation/io/StoragePath.h"
#include "net/NetworkManager.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"

#include <filesystem>
#include <gtest/gtest.h>

using Korrin::Services::QueuePopupState;

namespace {

/// Nine free deals and two reward sets over a real save, with the real album and review screens.
class DealCollector : public ScreenTest, public PlayerDataTest {
protected:
    void SetUp() override
    {
        // The clock turns virtual before the save is prepared, so the set-up starts from a fixed
        // morning and not from the machine's own time.
        Clock::UseVirtual(DateTime(2030, 5, 17, 9, 0, 0));
        PlayerDataTest::SetUp();
        // Nine deals are enough to fill two pages and put a single deal on a third.
        for (int id = 1; id <= 9; ++id) {
            Add<DB::SpecialDeal>([&](auto& deal) {
                deal.SpecialDealId = id;
                deal.DealName = fmt::format("Deal {}", id);
                deal.DealType = "quest_deal";
                deal.MinBundleLevel = 1;
                deal.VariableT = 3600;
                deal.CoinGain = 100;
            });
            Add<DB::SpecialDealContent>([&](auto& content) {
                content.SpecialDealContentId = id;
                content.ContentDealId = id;
                content.ContentTypeName = "specialdeal";
                content.UnlockType = "pose";
                content.UnlockId = 1;
                content.Quantity = 1;
            });
        }
        // Two sets for up to three pages: the third page has no reward to show, which gives the
        // locked case further down. The order equals the id, so page index 0 goes with set 1.
        for (int id : {1, 2}) {
            Add<DB::RewardDealSet>([&](auto& set) {
                set.RewardDealSetId = id;
                set.DisplayName = fmt::format("Reward {}", id);
                set.RewardDealSetOrder = id;
            });
            Add<DB::RewardDealSetContent>([&](auto& content) {
                content.RewardDealSetContentId = id;
                content.RewardDealSetId = id;
                content.ContentTypeName = "pose";
                content.ContentId = 1;
                content.Quantity = 1;
            });
        }
        StartPlayer();
        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        SceneObject::Create("IapService")->AddComponent<Korrin::Services::QoxaIapService>()->Init(Data);
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
        Game->SpecialDealService = New<Korrin::Services::SpecialDealService>(Data, nullptr);
        ShowBackdrop();
    }

    void Buy(int count)
    {
        for (int id = 1; id <= count; ++id)
            Data->AddUserBoughtSpecialDeal(id);
    }

    Handle<GameController> Game;
};

/// Which stamp flag a page carries: 0 none, 1 top left … 4 bottom right.
int StampOf(const DealCollectorElementViewModel& page)
{
    const bool flags[] = {page.ShowTopLeftStamp, page.ShowTopRightStamp, page.ShowBottomLeftStamp,
                          page.ShowBottomRightStamp};
    int found = 0;
    // A second raised flag turns the result into -1, so a page with two stamps never passes for
    // one with a single stamp. Top left and bottom right together give 1 at i = 0 and then -1 at i
    // = 3; a further flag leaves it at -1.
    for (int i = 0; i < 4; ++i)
        if (flags[i])
            found = found ? -1 : i + 1;
    return found;
}

// What one album should look like after a number of purchases. Here start is a page index from 0,
// while stamp is a slot from 1, with 0 for none. With 9 bought, the newest deal lies on page (9 -
// 1) / 4 = 2 in slot (9 - 1) % 4 + 1 = 1. The page counts fit the larger of the two sets and
// bought / 4 + 1: 8 bought gives 3 pages, as a full last page is followed by an empty one.
struct AlbumCase {
    int bought, pages, start, stamp;
    std::string unlockText, showText;
    bool locked, full;
};

class DealAlbum : public DealCollector, public ::testing::WithParamInterface<AlbumCase> {};

// Two reward sets throughout. Nothing bought stamps nothing, not even a completed page's stamps.
INSTANTIATE_TEST_SUITE_P(
    Bought, DealAlbum,
    ::testing::Values(AlbumCase{0, 2, 0, 0, "Collect 4 more packs to unlock", "", false, false},
                      AlbumCase{4, 2, 0, 4, "", "", false, true}, AlbumCase{8, 3, 1, 4, "", "", false, true},
                      AlbumCase{9, 3, 2, 1, "Collect 3 more packs to unlock", "Coming Soon", true, false}));

TEST_P(DealAlbum, OpensOnTheNewestDealAndStampsItsSlot)
{
    const auto& c = GetParam();
    Buy(c.bought);
    // A page number of -1 leaves the choice to the album, which must then open on the page of the
    // newest deal.
    const auto album = Show<DealCollectorPanelViewModel>({.PageNumber = -1, .ShowStampingAnimation = true});
    ASSERT_TRUE(album);
    ASSERT_EQ(album->DealCollectorList.Count(), c.pages);
    EXPECT_EQ(album->MaxPageNumber.Get(), c.pages);
    EXPECT_EQ(album->CurrentPageNumber.Get(), c.start);
    int showing = 0;
    for (const auto& page : album->DealCollectorList) {
        showing += page->IsShowing ? 1 : 0;
        EXPECT_EQ(StampOf(*page), page->PageNumber == c.start ? c.stamp : 0) << "page " << page->PageNumber.Get();
    }
    EXPECT_EQ(showing, 1);

    const auto& start = *album->DealCollectorList[c.start];
    EXPECT_EQ(start.ToUnlockDealRewardText.Get(), c.unlockText);
    EXPECT_EQ(start.ToShowDealRewardText.Get(), c.showText);
    EXPECT_EQ(start.IsLockedPage.Get(), c.locked);
    EXPECT_EQ(start.IsDealRewardUnlocked.Get(), c.full);
    // A locked page has no set and so no thumbnail to compare. The file number is the page index
    // plus one: with 8 bought the start page is 1 and full, which gives RewardDealSet/Icon/2.png.
    if (!c.locked)
        EXPECT_EQ(start.DealRewardThumbnail.Get(),
                  fmt::format("RewardDealSet/{}/{}.png", c.full ? "Icon" : "Colorless", c.start + 1));
    // A page after the one being filled tells how many deals its first slot still needs.
    if (c.bought == 0)
        EXPECT_EQ(album->DealCollectorList[1]->ToShowDealRewardText.Get(),
                  "Collect 5 more deal(s) to show the deal image");
    // The first slot of the second page belongs to the fifth deal, so 4 bought leaves 5 - 4 = 1 to
    // go, where none bought leaves 5.
    if (c.bought == 4)
        EXPECT_EQ(album->DealCollectorList[1]->ToShowDealRewardText.Get(),
                  "Collect 1 more deal(s) to show the deal image");

    // Drag and jump: exactly one page shows; a page that does not exist changes nothing.
    album->jumpToPage(c.pages - 1);
    album->jumpToPage(c.pages + 3);
    EXPECT_EQ(album->CurrentPageNumber.Get(), c.pages - 1);
    EXPECT_TRUE(album->DealCollectorList[c.pages - 1]->IsShowing.Get());
    // The page opened first may still show only if it is also the last one, which holds for 9
    // bought and for no other case.
    EXPECT_EQ(c.start == c.pages - 1, album->DealCollectorList[c.start]->IsShowing.Get());
}

TEST_F(DealCollector, TheFourthDealGrantsThePageRewardOnceAndTheAlbumStampsAndReviewsIt)
{
    Buy(3);
    // The picture has to be in place before the session starts, since a deal without it may not
    // start. Only deal 4 gets one, and it is the next to buy after the three above.
    ShipDealPictures(4);
    Game->SpecialDealService->OnStartSession();
    ASSERT_EQ(Game->SpecialDealService->ActiveDealCount(), 1);

    const auto popup = Show<SpecialDealViewModel>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->InfoLabel.Get(), "Deal 4");
    popup->BuyCommand.Execute();
    EXPECT_FALSE(IsVisible("DealRewardContainer")) << "the popup closes on the purchase; the album shows the reward";
    Settle();
    EXPECT_EQ(Data->UserRewardDealList(), std::vector<int>{1}) << "the page of four gives its set";
    // The purchase only queues the album; nothing here opens it from the queue, so the test shows
    // it itself below.
    EXPECT_EQ(Game->QueuePopupService->DequeuePopupState(), QueuePopupState::DealCollectorPanel);

    const auto album = Show<DealCollectorPanelViewModel>({.PageNumber = -1, .ShowStampingAnimation = true});
    ASSERT_TRUE(album);
    const auto page = album->DealCollectorList[0];
    EXPECT_EQ(StampOf(*page), 4);
    EXPECT_TRUE(page->IsDealRewardUnlocked.Get());
    EXPECT_EQ(page->Deal[3]->SpecialDealId, 4);
    EXPECT_TRUE(IsVisible("\"Deal 4\""));
    Shot("deal-album-full-page");

    // A slot opens the review of its deal over the album, whose content hides until the review closes.
    Tap("BtnDeal1");
    Settle();
    const auto review = BaseViewModel::GetVisibleViewModel().As<DealReviewPanelViewModel>();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->DealName.Get(), "Deal 1");
    EXPECT_EQ(review->DisplayItemList.Count(), 1);
    EXPECT_FALSE(album->IsShowView.Get());
    Tap("BtnBack");
    Settle();
    EXPECT_TRUE(album->IsShowView.Get());

    page->OnSelectDealReward();
    Settle();
    const auto reward = BaseViewModel::GetVisibleViewModel().As<DealReviewPanelViewModel>();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->DealName.Get(), "Reward 1");
    EXPECT_EQ(reward->DisplayItemList.Count(), 1);
    reward->BackCommand.Execute();
    Settle();

    // The album itself grants nothing.
    album->CloseCommand.Execute();
    Settle();
    EXPECT_EQ(Data->UserRewardDealList(), std::vector<int>{1});
}

// The page reward's star shows on a full page only; the purchase that fills the page stamps its last slot first, and
// the star follows a second later.
TEST_F(DealCollector, ThePageRewardsStarComesOnceThePageIsFull)
{
    Buy(1);
    auto album = Show<DealCollectorPanelViewModel>({.PageNumber = -1, .ShowStampingAnimation = true});
    ASSERT_TRUE(album);
    // Two seconds is longer than the star takes on a full page in the second half of this test, so
    // its absence here means an unfilled page and not a star still on its way.
    RunSeconds(2);
    EXPECT_TRUE(IsVisible("BtnRewardDeal"));
    EXPECT_FALSE(IsVisible("DealRewardStampTick")) << "three deals still to buy";
    album->CloseCommand.Execute();
    Settle();

    // Starts at 2 because deal 1 is in the save already.
    for (int id = 2; id <= 4; ++id)
        Data->AddUserBoughtSpecialDeal(id);
    album = Show<DealCollectorPanelViewModel>({.PageNumber = -1, .ShowStampingAnimation = true});
    ASSERT_TRUE(album);
    ASSERT_EQ(StampOf(*album->DealCollectorList[0]), 4);
    RunSeconds(0.5);
    EXPECT_FALSE(IsVisible("DealRewardStampTick")) << "while the last slot is stamped";
    RunSeconds(1);
    EXPECT_TRUE(IsVisible("DealRewardStampTick"));
}

// No session is started here, so no deal runs and the empty slot has nothing to offer.
TEST_F(DealCollector, AnEmptySlotWithoutARunningDealSaysSoAndKeepsTheAlbumOpen)
{
    const auto album = Show<DealCollectorPanelViewModel>({.PageNumber = 0, .ShowStampingAnimation = false});
    ASSERT_TRUE(album);
    Tap("BtnEmpty1");
    RunFrames(10);
    EXPECT_TRUE(IsVisible("\"Need More Deals\""));
    Tap("\"Okay\"");
    Settle();
    EXPECT_EQ(BaseViewModel::GetVisibleViewModel().As<DealCollectorPanelViewModel>(), album);
}

// A sideways drag over the album turns to the next page or back, a page a drag, and stops at either end.
TEST_F(DealCollector, ADragTurnsThePagesAndStopsAtTheEnds)
{
    Buy(9);
    const auto album = Show<DealCollectorPanelViewModel>({.PageNumber = 0});
    ASSERT_TRUE(album);
    ASSERT_EQ(album->MaxPageNumber.Get(), 3);
    // Returns the page index after one drag. The wait comes first, so that the turn is over before
    // the index is read. A drag to the left, from 820 to 460, asks for the next page, and the
    // reverse for the one before.
    const auto turn = [&](const std::string& from, const std::string& to) {
        Play("drag " + from + " " + to);
        Settle();
        return album->CurrentPageNumber.Get();
    };
    EXPECT_EQ(turn("820,330", "460,330"), 1);
    RunSeconds(2);
    Shot("deal-album-page-2");
    EXPECT_EQ(turn("820,330", "460,330"), 2);
    EXPECT_EQ(turn("820,330", "460,330"), 2) << "the last page";
    EXPECT_EQ(turn("460,330", "820,330"), 1);
    EXPECT_EQ(turn("460,330", "820,330"), 0);
    EXPECT_EQ(turn("460,330", "820,330"), 0) << "the first page";
    int showing = 0;
    for (const auto& page : album->DealCollectorList)
        showing += page->IsShowing ? 1 : 0;
    EXPECT_EQ(showing, 1);
}

}
