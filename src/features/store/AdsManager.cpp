/*
 * Carries a rewarded video from request to payout. DisplayRewardedAd stores the purpose in static
 * fields, mutes the game if a video is ready and starts the ad; when the ad service reports a
 * reward, userEarnedRewardEvent takes the stored purpose and raises the event of that kind.
 * Closing the ad or failing to load lifts the mute, independently of the reward. There is a single
 * set of statics, so a second request overwrites the purpose of the first.
 */
#include "features/store/AdsManager.h"

#include "controller/GameController.h"
#include "engine/scene/Frame.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/platform/IronSourceService.h"
#include "services/platform/VessaApplicationDetails.h"

namespace {

using Vessa::Services::IronSourceService::IronSourceFailedToLoadEventArgs;
using Vessa::Services::IronSourceService::IronSourceService;

/// Whether this manager has silenced the game for a video that is playing.
bool isMuted = false;

/// What a video of the last run was for, and whether it had silenced that run's sound, are not the next launch's in
/// the process: a reward that reaches it must find nothing pending, as in a new process.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    // Cleared directly rather than through Unmute, so the sound service is not touched during
    // shutdown.
    isMuted = false;
    AdsManager::RewardedType = AdsManager::RewardType::None;
    AdsManager::BoostUpType = AdsManager::BoostType::None;
    AdsManager::SpeedUpSlot = nullptr;
    AdsManager::SelectedQoxaFurniture = nullptr;
    AdsManager::SelectedDressupElementViewModel = nullptr;
    AdsManager::QoxaBooster = nullptr;
});

// Null when there is no game controller, so an ad callback that arrives without a game skips the
// sound calls.
Ptr<Korrin::Services::SoundService> Sound()
{
    const auto game = GameController::Instance();
    return game ? game->SoundService : nullptr;
}

void Mute()
{
    isMuted = true;
    if (const auto sound = Sound()) {
        sound->MuteBGM();
        sound->MuteSfx();
    }
}

void Unmute()
{
    // Only the first call after Mute has an effect. A load failure with no video playing, or a
    // close that follows a failure, finds false here and leaves the sound as it is.
    if (!std::exchange(isMuted, false))
        return;
    if (const auto sound = Sound()) {
        sound->UnmuteBGM();
        sound->UnmuteSfx();
    }
}

// Empties the remembered field even if its object has already gone. The result is a strong
// pointer, which keeps a living object alive while its event is raised; null means that nothing
// was set or that the object has been destroyed.
template <class T> Ptr<T> Take(WeakPtr<T>& remembered)
{
    return std::exchange(remembered, nullptr).Lock();
}

void GrantBooster()
{
    // Taken out of the field at once, so a booster set once is granted at most once.
    const auto booster = std::exchange(AdsManager::QoxaBooster, nullptr);
    if (!booster) {
        Log::Error("qoxaBooster is null!");
        return;
    }
    // The booster is captured by value, which keeps it alive until the queued job runs, although
    // the static field is already empty. The game is looked up inside the job because it may have
    // gone in the meantime.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread([booster] {
        const auto game = GameController::Instance();
        if (game && game->BoosterService)
            game->BoosterService->AddBooster(booster, 1, true, TransactionPlace::ADS);
        AdsManager::AddBoosterEvent.Raise(booster);
    });
}

}

void AdsManager::SetUp()
{
    // A static local is initialised on the first call only, so SetUp can run before each ad
    // without subscribing again. A second set of handlers would route each reward twice.
    static const Subscription handlers[] = {
        IronSourceService::RewardedAdLoaded.Subscribe([] { RewardedAdLoaded.Raise(); }),
        IronSourceService::UserEarnedReward.Subscribe([](const std::string&) { userEarnedRewardEvent(); }),
        IronSourceService::RewardedAdFailedToLoad.Subscribe(
            [](const std::string&, const IronSourceFailedToLoadEventArgs& failure) {
                Unmute();
                // An empty message becomes "failed", so listeners get a reason they can show or
                // log.
                RewardedAdFailedToLoad.Raise(failure.Message.empty() ? "failed" : failure.Message);
            }),
        IronSourceService::RewardedAdClosed.Subscribe(Unmute),
    };
}

bool AdsManager::IsRewardedVideoReady()
{
    return IronSourceService::IsRewardedVideoAvailabilityCheck();
}

void AdsManager::RequestRewardedAd(const std::string& adUnitId)
{
    SetUp();
    IronSourceService::Init(adUnitId);
}

std::string AdsManager::AdUnitIdOf(RewardType type)
{
    const auto details = VessaApplicationDetails::CurrentDetails();
    if (!details)
        return {};
    const auto& plugins = details->Plugins();
    return type == RewardType::CharacterVideo ? plugins.AdmobInfo.RewardedAdsId : plugins.IronSourceInfo.AppKey;
}

void AdsManager::DisplayRewardedAd(RewardType type, BoostType boostupType, const std::string& adsOfferType,
                                   const std::string& boosterType)
{
    SetUp();
    // Stored before the ad is started, because the reward signal carries no purpose of its own and
    // the handler relies on this field.
    RewardedType = type;
    if (boostupType != BoostType::None && type == RewardType::Boostup)
        BoostUpType = boostupType;
    // This text is only for analytics. AddBooster with a boosterType of "X" is logged as
    // "AddBooster_X", AdsOffer appends adsOfferType in the same way, and other kinds are logged by
    // their bare name.
    std::string context = EnumName(type);
    if (type == RewardType::AddBooster)
        context += "_" + boosterType;
    else if (type == RewardType::AdsOffer)
        context += "_" + adsOfferType;
    // Without a video nothing plays and no closing is reported, so the game is silenced only for one that will.
    if (IsRewardedVideoReady())
        Mute();
    IronSourceService::ShowRewardedVideoAd(AdUnitIdOf(type));
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogTransactionInOutEvent(
        "watchVideoAd", {{"TransactionContext", context}, {"AmountGained", 1}});
}

void AdsManager::DisplayRewardedAd(RewardType type, const Ptr<DressupElementViewModel>& cell)
{
    // The cell is remembered first so that it is in place when the reward arrives. The
    // one-argument call then picks the main overload with its defaults.
    SelectedDressupElementViewModel = cell;
    DisplayRewardedAd(type);
}

void AdsManager::DisplayRewardedAd(const Ptr<Korrin::Services::QoxaFurniture>& furniture)
{
    SelectedQoxaFurniture = furniture;
    DisplayRewardedAd(RewardType::SpeedupSale);
}

Subscription AdsManager::ListenForDiscountVideo(std::function<void()> onWatched)
{
    return UpdateDressupElementUnlockPriceEvent.Subscribe(std::move(onWatched));
}

void AdsManager::userEarnedRewardEvent()
{
    // The purpose is cleared before any event is raised. A reward reported twice therefore lands
    // on None the second time and pays nothing, and a listener can start another video without its
    // new purpose being wiped afterwards.
    switch (std::exchange(RewardedType, RewardType::None)) {
    case RewardType::SpeedupSlot:
        if (const auto slot = Take(SpeedUpSlot))
            SpeedUpSlotEvent.Raise(slot);
        else
            Log::Error("SpeedUpSlot is null!");
        break;
    case RewardType::SpeedupSale:
        if (const auto furniture = Take(SelectedQoxaFurniture))
            SpeedUpSaleEvent.Raise(furniture);
        else
            Log::Error("SelectedQoxaFurniture is null!");
        break;
    case RewardType::Boostup:
        // The boost is reset as it is handed over, so it does not carry into a later video.
        if (BoostUpType != BoostType::None)
            BoostUpEvent.Raise(std::exchange(BoostUpType, BoostType::None));
        break;
    case RewardType::UnlockDailyItem:
        if (const auto element = Take(SelectedDressupElementViewModel))
            UnlockDailyItemEvent.Raise("", 0, element);
        else
            Log::Error("SelectedDressupElementViewModel is null!");
        break;
    case RewardType::CharacterVideo: CharacterVideoEvent.Raise(); break;
    case RewardType::AdsOffer: AdsOfferEvent.Raise(); break;
    case RewardType::AddBooster: GrantBooster(); break;
    // Both discount kinds share one event, so a listener is paid whichever of the two was watched.
    case RewardType::UnlockItemDiscountVideo:
    case RewardType::DesignItemDiscountVideo:
        UpdateDressupElementUnlockPriceEvent.Raise();
        // Without this, a listener paid now would be called again by the next discount video.
        UpdateDressupElementUnlockPriceEvent.Clear();
        break;
    case RewardType::None: break;
    }
}
