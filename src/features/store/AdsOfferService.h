#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Korrin::Services {

class AdsOfferService : public Object {
public:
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

    bool ShowAdsOffer = false;
    bool GettingAdsReward = false;
    bool GeneratingAdsOffer = false;
    OfferType NextOfferType = OfferType::None;
    CurrencyRewardType RewardType = CurrencyRewardType::None;
    int RewardAmount = 0;
    std::string RewardName;
    std::string Description;
    int AdsOfferTimeInterval = 0;
    int AdsOfferShowDuration = 0;

    void ResetOffer() {}
};

}
