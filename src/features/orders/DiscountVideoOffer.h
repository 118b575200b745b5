#pragma once

#include "data/Rows.h"
#include "features/store/AdsManager.h"

/// A rewarded video that lowers the price of one product until the order screen closes.
class DiscountVideoOffer {
public:
    /// The button's text; empty when there is nothing on offer for that product.
    static std::string Caption(const DB::Product& product);
    /// The remote configuration's price factor, such as 0.7 for 30% off.
    static double PriceFactor();

    /// Once a discount video has been watched to its end, this one or a later one from any screen, the product carries
    /// the discount and the callback runs. Asked again while waiting, it still pays once.
    void Play(const Ptr<DB::Product>& product, AdsManager::RewardType type, std::function<void()> onGranted);
    /// Stops waiting for a video that was not watched to its end.
    void Withdraw() { _reward.Reset(); }

private:
    Subscription _reward;
};
