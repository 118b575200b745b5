#include "controller/GameController.h"
#include "data/boutique/Slot.h"
#include "data/economy/Booster.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "device/RewardedVideo.h"
#include "features/store/AdsManager.h"
#include "features/store/AdsOfferPanelViewModel.h"
#include "features/store/AdsOfferService.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SlotBoosterPanelViewModel.h"
#include "foundation/time/TimeManager.h"
#include "kits/binding/ServiceContainer.h"
#include "support/game/PlayerDataTest.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

#include <gtest/gtest.h>

namespace {

using Offer = Korrin::Services::AdsOfferService;

/// A game controller with offers, boosters and the popup queue, over a player with one order slot; every video is
/// watched to its end.
class VideoRewardsTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Slot>([](auto& row) { row.SlotId = 1, row.BoutiqueId = 1; });
        Add<DB::Booster>([](auto& row) {
            row.BoosterId = 1, row.TypeName = "RushOrderSingle", row.Minute = 30, row.IsVideo = true;
        });
        Add<DB::Booster>([](auto& row) { row.BoosterId = 2, row.TypeName = "RushOrderSingle", row.Percent = 50; });
        StartPlayer();
        Game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->AdsOfferService = New<Offer>();
        Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
        Game->BoosterService = New<BoosterService>();
        Game->BoosterService->Init();
        RewardedVideo::SetPlayer([](std::function<void(bool)> done) { done(true); });
        AdsManager::RequestRewardedAd("");
        RunFrames(3);
    }

    void TearDown() override
    {
        RewardedVideo::SetPlayer(nullptr);
        PlayerDataTest::TearDown();
    }

    Handle<GameController> Game;
};

TEST_F(VideoRewardsTest, AnOfferPaysOnceAfterItsVideoAndACurrencyEndsOnlyWithItsPopup)
{
    auto& offers = *Game->AdsOfferService;
    offers.NextOfferType = Offer::OfferType::Gems;
    offers.RewardType = Offer::CurrencyRewardType::Gems;
    offers.RewardAmount = 25;
    offers.EnabledAdsOffer = true;
    const int gems = Player()->UserGem;
    const auto panel = New<AdsOfferPanelViewModel>();
    panel->Init();
    EXPECT_EQ(panel->IconSpriteName.Get(), "gem");
    EXPECT_EQ(panel->RewardTexture.Get(), "ads_offer/more_gems.png");

    panel->ShowVideoAdsCommand.Execute();
    EXPECT_TRUE(offers.GettingAdsReward) << "the offer does not run out while its video plays";
    RunFrames(5);
    EXPECT_EQ(Player()->UserGem, gems + 25);
    EXPECT_TRUE(panel->CloseWithCurrencyCollectPopup);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 1);
    EXPECT_TRUE(offers.EnabledAdsOffer) << "a currency offer ends when its collect popup closes";
    AdsManager::userEarnedRewardEvent();
    RunFrames(3);
    EXPECT_EQ(Player()->UserGem, gems + 25) << "a second report of one video pays nothing";
    panel->Dispose();

    // An offer of no reward ends as its video is earned.
    offers.NextOfferType = Offer::OfferType::SpecialDiscount;
    const auto other = New<AdsOfferPanelViewModel>();
    other->Init();
    other->ShowVideoAdsCommand.Execute();
    RunFrames(5);
    EXPECT_FALSE(offers.EnabledAdsOffer);
    EXPECT_FALSE(offers.GettingAdsReward);
    EXPECT_EQ(Player()->UserGem, gems + 25);

    // A Watch that reaches the panel once its offer has run out starts no video and holds no later offer's clock.
    other->ShowVideoAdsCommand.Execute();
    RunFrames(5);
    EXPECT_FALSE(offers.GettingAdsReward);
    EXPECT_EQ(Player()->UserGem, gems + 25);
    other->Dispose();
}

TEST_F(VideoRewardsTest, ThePickerSelectsOneHeldBoosterEarnsAVideoOneAndUsesItOnItsSlot)
{
    const auto slot = Data->GetUserSlot(1);
    slot->ProductId = 500;
    slot->ReceiveTime = Data->GameTime() + 3600;
    slot->SlotState = DB::SlotState::IsFilled;
    Game->BoosterService->AddBooster(New<QoxaBooster>(2), 1, true, TransactionPlace::QUEST);

    const auto panel = New<SlotBoosterPanelViewModel>();
    panel->Init({.Slot = slot, .Type = DB::BoosterType::RushOrderSingle});
    const auto& cells = panel->SlotBoosterElementViewModelList.Items();
    ASSERT_EQ(cells.size(), 2u);
    const auto video = cells[0], held = cells[1];
    held->Tap();
    EXPECT_EQ(panel->TargetBooster.Get(), held);
    held->Tap();
    EXPECT_FALSE(panel->TargetBooster.Get()) << "a second tap clears the selection";

    // The video booster is not held: its video grants one, which is then selected.
    video->Tap();
    RunFrames(5);
    EXPECT_EQ(video->QoxaBooster->Quantity, 1);
    EXPECT_EQ(panel->TargetBooster.Get(), video);
    EXPECT_FALSE(held->IsSelected);

    panel->ConfirmCommand.Execute();
    EXPECT_EQ(video->QoxaBooster->Quantity, 0);
    EXPECT_NEAR(Data->GetSlotRemainingTime(slot), 1800, 5);
    EXPECT_EQ(held->QoxaBooster->Quantity, 1);

    // Closed by its use, the picker no longer hears booster rewards: a later one selects nothing in it.
    AdsManager::AddBoosterEvent.Raise(held->QoxaBooster);
    EXPECT_FALSE(held->IsSelected);
}

// A video booster's cell counts down to its next video, or, with the day's chances spent, to the midnight that gives
// them back; a booster that is neither held nor earned by a video sends the player to the hint.
TEST_F(VideoRewardsTest, ACellCountsToItsNextVideoAndOneThatNoVideoEarnsSendsToTheHint)
{
    const auto panel = New<SlotBoosterPanelViewModel>();
    panel->Init({.Slot = Data->GetUserSlot(1), .Type = DB::BoosterType::RushOrderSingle});
    const auto& cells = panel->SlotBoosterElementViewModelList.Items();
    ASSERT_EQ(cells.size(), 2u);
    const auto video = cells[0], plain = cells[1];
    auto& booster = *video->QoxaBooster;
    const DateTime now = TimeManager::Instance()->CurrentTime();

    booster.EarnChance = 0;
    booster.ResetChanceDate = now.AddSeconds(90);
    video->UpdateTimer();
    EXPECT_EQ(video->TimeText.Get(), "1m30s");
    booster.ResetChanceDate = now.Date();
    video->UpdateTimer();
    EXPECT_EQ(video->TimeText.Get(), "ready soon");
    EXPECT_EQ(booster.EarnChance, Game->BoosterService->BoosterSetting.BoosterMaxAds);
    EXPECT_EQ(booster.ResetChanceDate, now.Date().AddDays(1));

    booster.NextAdDate = now.AddSeconds(45);
    video->UpdateTimer();
    EXPECT_EQ(video->TimeText.Get(), "45s");
    booster.NextAdDate = now.AddSeconds(-1);
    video->UpdateTimer();
    EXPECT_EQ(video->TimeText.Get(), "ready");
    plain->UpdateTimer();
    EXPECT_EQ(plain->TimeText.Get(), "") << "a booster that no video earns counts nothing";

    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    plain->Tap();
    EXPECT_FALSE(plain->IsSelected);
    EXPECT_EQ(Game->QueuePopupService->QueueCount(), 1);
    EXPECT_TRUE(Game->QueuePopupService->IsPopupStateAtTop(Korrin::Services::QueuePopupState::BoosterHint));
}

}
