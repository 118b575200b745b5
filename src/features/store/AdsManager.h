#pragma once

#include "data/Rows.h"
#include "runtime/Enum.h"
#include "runtime/Signal.h"

class DressupElementViewModel;
class QoxaBooster;
namespace Korrin::Services {
class QoxaFurniture;
}

/// The one road by which the game shows a rewarded video and hands out what it earns. A screen says what the video is
/// for (and, for some kinds, the thing it applies to), shows it, and listens to the event of its kind. What is
/// remembered for a video is held weakly: a screen that closes meanwhile takes its object with it. Main thread.
class AdsManager {
public:
    enum class RewardType {
        None = 0,
        SpeedupSlot = 1,
        SpeedupSale = 2,
        Boostup = 3,
        UnlockDailyItem = 4,
        CharacterVideo = 5,
        AdsOffer = 6,
        AddBooster = 7,
        UnlockItemDiscountVideo = 8,
        DesignItemDiscountVideo = 9
    };
    enum class BoostType { None = 0, Tips = 1, Sale = 2 };

    AdsManager() = delete;

    /// What the video being shown is for; None when nothing is pending.
    static inline RewardType RewardedType = RewardType::None;
    /// Which boost a Boostup video buys.
    static inline BoostType BoostUpType = BoostType::None;
    /// The slot that the next speed-up video is for.
    static inline WeakPtr<DB::UserSlot> SpeedUpSlot;
    /// The piece whose sale the video being shown is for; screens hand it to `DisplayRewardedAd`.
    static inline WeakPtr<Korrin::Services::QoxaFurniture> SelectedQoxaFurniture;
    /// The dress-up cell whose item the video being shown is for; screens hand it to `DisplayRewardedAd`.
    static inline WeakPtr<DressupElementViewModel> SelectedDressupElementViewModel;
    /// The booster that the next booster video grants.
    static inline Ptr<::QoxaBooster> QoxaBooster;

    static inline Signal<> RewardedAdLoaded;
    /// With the reason.
    static inline Signal<const std::string&> RewardedAdFailedToLoad;
    static inline Signal<const Ptr<DB::UserSlot>&> SpeedUpSlotEvent;
    static inline Signal<const Ptr<Korrin::Services::QoxaFurniture>&> SpeedUpSaleEvent;
    static inline Signal<BoostType> BoostUpEvent;
    static inline Signal<const std::string&, float, const Ptr<DressupElementViewModel>&> UnlockDailyItemEvent;
    static inline Signal<> CharacterVideoEvent;
    static inline Signal<> AdsOfferEvent;
    /// After the booster has been granted.
    static inline Signal<const Ptr<::QoxaBooster>&> AddBoosterEvent;
    /// A discount video has been watched. Raised once, and then cleared: use `ListenForDiscountVideo`.
    static inline Signal<> UpdateDressupElementUnlockPriceEvent;

    static void ClearSelectedDressupElementViewModel() { SelectedDressupElementViewModel = nullptr; }
    static Ptr<DressupElementViewModel> GetSelectedDressupElement() { return SelectedDressupElementViewModel.Lock(); }

    /// Whether a video can be shown now.
    static bool IsRewardedVideoReady();
    /// Connects to the videos of that key and asks for the first; once, when the main menu is made, with the
    /// application's key for the rewarded videos.
    static void RequestRewardedAd(const std::string& adUnitId);
    /// The ad unit that a video of that kind is shown for: the application's key for the rewarded videos, and for a
    /// shopper's video the ad network's own id of its rewarded ads.
    static std::string AdUnitIdOf(RewardType type);
    /// Remembers what the video is for and shows it. The music and effects are quiet only while a video plays.
    static void DisplayRewardedAd(RewardType type, BoostType boostupType = BoostType::None,
                                  const std::string& adsOfferType = {}, const std::string& boosterType = {});
    /// A video for a dress-up cell: its daily item, or a discount on it.
    static void DisplayRewardedAd(RewardType type, const Ptr<DressupElementViewModel>& cell);
    /// A video that speeds up the sale of a piece.
    static void DisplayRewardedAd(const Ptr<Korrin::Services::QoxaFurniture>& furniture);
    /// One more listener of the next discount video watched to its end, whichever screen showed it: every request
    /// still waiting then is paid, and all are dropped.
    [[nodiscard]] static Subscription ListenForDiscountVideo(std::function<void()> onWatched);

    /// Routes the reward of the video that was watched to its end.
    static void userEarnedRewardEvent();

private:
    static void SetUp();
};

DESCRIBE_ENUM(AdsManager::RewardType, None, SpeedupSlot, SpeedupSale, Boostup, UnlockDailyItem, CharacterVideo,
              AdsOffer, AddBooster, UnlockItemDiscountVideo, DesignItemDiscountVideo)
DESCRIBE_ENUM(AdsManager::BoostType, None, Tips, Sale)
