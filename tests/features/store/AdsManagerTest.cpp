#include "features/store/AdsManager.h"
#include "controller/GameController.h"
#include "data/economy/Booster.h"
#include "data/user/UserSlot.h"
#include "device/Analytics.h"
#include "device/RewardedVideo.h"
#include "engine/audio/Audio.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/ServiceContainer.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "support/engine/Wav.h"
#include "support/game/PlayerDataTest.h"
#include "ui/framework/sound/BnxVantorSound.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::SoundService;

/// A game controller with sound and boosters, music playing, and a video player that waits for the test to end
/// each video.
class AdsManagerTest : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Booster>([](auto& row) { row.BoosterId = 1, row.TypeName = "RushOrderSingle", row.IsVideo = true; });
        StartPlayer();
        AddResource("sounds/bgm1.ogg", WavLasting(20));
        ServiceContainer::RegisterType<Corvane::Bindwell::Plugins::Sound::IBnxSound,
                                       Corvane::Bindwell::Plugins::Sound::Vantor::BnxVantorSound>();
        Game = Spawn("<Object><GameController/></Object>")->GetComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->SoundService = New<SoundService>();
        Game->SoundService->PlayBGM("bgm1");
        Game->BoosterService = New<BoosterService>();
        Game->BoosterService->Init();
        RunFrames(2);
    }

    void TearDown() override
    {
        RewardedVideo::SetPlayer(nullptr);
        ServiceContainer::Clear();
        PlayerDataTest::TearDown();
    }

    /// Videos can be shown from now on.
    void ProvideVideos()
    {
        RewardedVideo::SetPlayer([this](std::function<void(bool)> done) { Playing = std::move(done); });
        AdsManager::RequestRewardedAd("");
        RunFrames(2);
        ASSERT_TRUE(AdsManager::IsRewardedVideoReady());
    }

    /// Ends the video that plays, and lets its reports arrive.
    void End(bool watched)
    {
        ASSERT_TRUE(Playing);
        std::exchange(Playing, nullptr)(watched);
        RunFrames(2);
    }

    static bool IsQuiet()
    {
        return Audio::CategoryVolume(Audio::Effects) == 0 && Audio::CategoryVolume(Audio::Music) == 0;
    }

    Handle<GameController> Game;
    std::function<void(bool)> Playing;
};

TEST_F(AdsManagerTest, TheGameIsQuietOnlyWhileAVideoPlaysOnEveryRoad)
{
    int rewards = 0;
    const Subscription reward = AdsManager::CharacterVideoEvent.Subscribe([&] { ++rewards; });
    std::vector<std::string> failures;
    const Subscription failed =
        AdsManager::RewardedAdFailedToLoad.Subscribe([&](const std::string& reason) { failures.push_back(reason); });

    // No video at all: nothing plays, so nothing may be silenced.
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RunFrames(3);
    EXPECT_FALSE(IsQuiet());

    ProvideVideos();
    // Closed early: quiet while it plays, the sound back after, and no reward.
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RunFrames(2);
    EXPECT_TRUE(IsQuiet());
    End(false);
    EXPECT_FALSE(IsQuiet());
    EXPECT_EQ(rewards, 0);

    // Watched to its end: one reward, and the sound back.
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RunFrames(2);
    End(true);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(IsQuiet());

    // Ready when asked, gone when it was to start: the failure brings the sound back too.
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RewardedVideo::SetPlayer(nullptr);
    RunFrames(3);
    EXPECT_FALSE(IsQuiet());
    EXPECT_EQ(failures, std::vector<std::string>{"No video is available"});
    EXPECT_EQ(rewards, 1);
}

// A run that ends while its video plays leaves the next launch in the process nothing: no reward pending for the
// video's late report, and no announced video to try.
TEST_F(AdsManagerTest, ARunThatEndsDuringAVideoLeavesTheNextLaunchNothing)
{
    ProvideVideos();
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RunFrames(2);
    ASSERT_TRUE(IsQuiet());
    Relaunch();
    Reopen();
    StartPlayer();

    int rewards = 0;
    const Subscription reward = AdsManager::CharacterVideoEvent.Subscribe([&] { ++rewards; });
    std::vector<std::string> failures;
    const Subscription failed =
        AdsManager::RewardedAdFailedToLoad.Subscribe([&](const std::string& reason) { failures.push_back(reason); });
    End(true);
    EXPECT_EQ(rewards, 0) << "the last run's video pays nothing here";
    EXPECT_FALSE(AdsManager::IsRewardedVideoReady());
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::CharacterVideo);
    RunFrames(3);
    EXPECT_TRUE(failures.empty()) << "nothing was announced to this launch, so nothing was tried";
}

TEST_F(AdsManagerTest, ARewardReachesOnlyWhatItWasAskedForAndOnlyOnce)
{
    ProvideVideos();
    std::vector<int> sped;
    const Subscription slots =
        AdsManager::SpeedUpSlotEvent.Subscribe([&](const Ptr<DB::UserSlot>& slot) { sped.push_back(slot->SlotId); });
    auto slot = New<DB::UserSlot>();
    slot->SlotId = 3;
    AdsManager::SpeedUpSlot = slot;
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::SpeedupSlot);
    RunFrames(2);
    End(true);
    AdsManager::userEarnedRewardEvent();
    EXPECT_EQ(sped, std::vector{3}) << "a second report of one video is ignored";

    // The slot went with its screen while the video played.
    AdsManager::SpeedUpSlot = slot;
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::SpeedupSlot);
    slot.reset();
    RunFrames(2);
    End(true);
    EXPECT_EQ(sped, std::vector{3});

    // A boost video that earned nothing leaves its boost for the next one asked without a type.
    std::vector<AdsManager::BoostType> boosts;
    const Subscription boosted = AdsManager::BoostUpEvent.Subscribe([&](auto type) { boosts.push_back(type); });
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::Boostup, AdsManager::BoostType::Sale);
    RunFrames(2);
    End(false);
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::Boostup);
    RunFrames(2);
    End(true);
    EXPECT_EQ(boosts, std::vector{AdsManager::BoostType::Sale});
}

// Each video shown is counted once, under what it is for: the kind's name, with the offer or the booster it is for.
TEST_F(AdsManagerTest, TheAnalyticsCountEachVideoUnderWhatItIsFor)
{
    std::vector<std::string> contexts;
    const Subscription listening = Analytics::Reported().Subscribe([&contexts](const Analytics::Event& event) {
        if (event.To == Analytics::Channel::Analytics && event.Name == "watchVideoAd") {
            EXPECT_EQ(event.Details.at("AmountGained").ToString(), "1");
            contexts.push_back(event.Details.at("TransactionContext").ToString());
        }
    });
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    ProvideVideos();
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::AdsOffer, AdsManager::BoostType::None, "Gems");
    RunFrames(2);
    End(false);
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::AddBooster, AdsManager::BoostType::None, "",
                                  "RushOrderSingle");
    RunFrames(2);
    End(false);
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::Boostup, AdsManager::BoostType::Tips, "Gems",
                                  "RushOrderSingle");
    RunFrames(2);
    End(false);
    RunFrames(3);
    EXPECT_EQ(contexts, (std::vector<std::string>{"AdsOffer_Gems", "AddBooster_RushOrderSingle", "Boostup"}));
}

TEST_F(AdsManagerTest, ADiscountVideoPaysEveryRequestStillWaitingAndABoosterVideoGrantsItsBooster)
{
    ProvideVideos();
    std::vector<std::string> paid;
    auto first = AdsManager::ListenForDiscountVideo([&] { paid.push_back("first"); });
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::UnlockItemDiscountVideo);
    RunFrames(2);
    End(false);
    auto second = AdsManager::ListenForDiscountVideo([&] { paid.push_back("second"); });
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::DesignItemDiscountVideo);
    RunFrames(2);
    End(true);
    EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(AdsManager::UpdateDressupElementUnlockPriceEvent.IsEmpty());
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::UnlockItemDiscountVideo);
    RunFrames(2);
    End(true);
    EXPECT_EQ(paid.size(), 2U) << "paid once, a request is dropped";

    std::vector<int> granted;
    const Subscription heard =
        AdsManager::AddBoosterEvent.Subscribe([&](const Ptr<QoxaBooster>& b) { granted.push_back(b->Quantity); });
    AdsManager::QoxaBooster = New<QoxaBooster>(1);
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::AddBooster, AdsManager::BoostType::None, "",
                                  "RushOrderSingle");
    RunFrames(2);
    End(true);
    RunFrames(2);
    EXPECT_EQ(granted, std::vector{1});
    ASSERT_TRUE(Game->BoosterService->Find(1));
    EXPECT_EQ(Game->BoosterService->Find(1)->EarnChance, 9);
}

}

// A video is shown for the ad unit of its kind, not for what it is about; the analytics name that. Without an ad unit
// of the application's own, the default one is rewarded, and the reward reaches its listener all the same.
TEST_F(AdsManagerTest, AVideoIsShownForItsAdUnitAndRewardedAsTheDefaultOneWithoutIt)
{
    std::vector<std::string> placements;
    const Subscription rewarded =
        RewardedVideo::Rewarded.Subscribe([&](const std::string& placement) { placements.push_back(placement); });
    int offers = 0;
    const Subscription offer = AdsManager::AdsOfferEvent.Subscribe([&] { ++offers; });
    ProvideVideos();
    AdsManager::DisplayRewardedAd(AdsManager::RewardType::AdsOffer, AdsManager::BoostType::None, "Gems");
    RunFrames(2);
    End(true);
    EXPECT_EQ(placements, std::vector<std::string>{RewardedVideo::DefaultPlacement});
    EXPECT_EQ(offers, 1);
}
