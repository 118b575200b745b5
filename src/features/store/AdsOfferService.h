#pragma once

#include "runtime/Enum.h"
#include "runtime/Property.h"

namespace Korrin::Services {

/// The offer of a reward for a video that shows on the main menu from time to time: what it is, its pictures and its
/// flags. The player data service's tick draws it and counts it down; the main menu shows it. Main thread.
class AdsOfferService : public Object, public Observable {
public:
    /// The numbers are the `Type` of the offer tables.
    enum class OfferType {
        None,
        SpeedupSlot,
        Gems,
        Tickets,
        Cash,
        BoostUpTips,
        BoostUpSale,
        ProfitIncrease,
        SpecialDiscount
    };
    enum class CurrencyRewardType { None, Gems, Tickets, Cash };
    enum class ImageType { Icon, RewardImage };

    std::string RewardName;
    /// With the amount in place of "{0}".
    std::string Description;
    int RewardAmount = 0;
    /// An offer is drawn and its pictures are being fetched.
    bool GeneratingAdsOffer = false;
    /// The player has asked for the video; the offer does not run out meanwhile.
    bool GettingAdsReward = false;
    /// Seconds before the next offer, and that the offer stays.
    int AdsOfferTimeInterval = 1;
    int AdsOfferShowDuration = 2;
    Property<bool> EnabledAdsOffer{this, "EnabledAdsOffer"};
    OfferType NextOfferType = OfferType::None;
    CurrencyRewardType RewardType = CurrencyRewardType::None;

    std::string RewardImageName() const;
    std::string RewardImagePath() const { return "ads_offer/" + RewardImageName(); }
    std::string IconPath() const { return "ads_offer/offer_icon.png"; }
    bool IsRewardImageDownloaded() const;
    bool IsIconDownloaded() const;
    /// Fetches the picture when it is missing, and then calls back, whether or not that worked. A picture that is
    /// there already calls nothing.
    void CheckAndDownloadImage(std::function<void()> downloaded, ImageType type);
    /// Ends the offer, and the main menu counts to the next one again.
    void ResetOffer();
};

DESCRIBE_ENUM(AdsOfferService::OfferType, None, SpeedupSlot, Gems, Tickets, Cash, BoostUpTips, BoostUpSale,
              ProfitIncrease, SpecialDiscount)

}
