#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Signal.h"

class DressupElementViewModel;
namespace Korrin::Services {
class QoxaFurniture;
}

class AdsManager {
public:
    enum class RewardType {
        SpeedupSlot = 1,
        SpeedupSale = 2,
        UnlockDailyItem = 4,
        CharacterVideo = 5,
        UnlockItemDiscountVideo = 8,
        DesignItemDiscountVideo = 9
    };

    static inline Signal<> RewardedAdLoaded;
    /// A customer's video has been watched to its end. From any thread.
    static inline Signal<> CharacterVideoEvent;
    /// A video for a discount has been watched. Raised once, and then cleared.
    static inline Signal<> UpdateDressupElementUnlockPriceEvent;
    /// The slot that the next speed-up video is for, and the notice that it has been watched.
    static inline Ptr<DB::UserSlot> SpeedUpSlot;
    static inline Signal<const Ptr<DB::UserSlot>&> SpeedUpSlotEvent;
    /// The piece whose sale the next speed-up video is for, and the notice that it has been watched.
    static inline Ptr<Korrin::Services::QoxaFurniture> SelectedQoxaFurniture;
    static inline Signal<const Ptr<Korrin::Services::QoxaFurniture>&> SpeedUpSaleEvent;

    /// The dress-up cell whose daily item the next video is for, and the notice that it has been watched, with the
    /// cell; the slot is emptied as it is raised.
    static inline Ptr<DressupElementViewModel> SelectedDressupElementViewModel;
    static inline Signal<const std::string&, float, const Ptr<DressupElementViewModel>&> UnlockDailyItemEvent;
    static void ClearSelectedDressupElementViewModel() { SelectedDressupElementViewModel = nullptr; }

    /// No video platform is built in: none is ever ready.
    static bool IsRewardedVideoReady() { return false; }
    static void RequestRewardedAd() {}
    static void DisplayRewardedAd(RewardType) {}
};
