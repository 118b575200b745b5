#pragma once

#include "features/orders/DiscountVideoOffer.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// What designing a product costs, perhaps less after a video. The order screen owns it, and does the designing.
class DesignPopupViewModel : public BaseViewModel {
public:
    /// Empty while the popup is closed.
    Property<Ptr<DB::Product>> Product{this, "Product"};
    Property<int> DesignCost{this, "DesignCost"};
    Property<std::string> DesignCostCurrency{this, "DesignCostCurrency"};
    /// Empty when no video is on offer.
    Property<std::string> DiscountVideoText{this, "DiscountVideoText"};
    Property<bool> UpdateByDiscountVideo{this, "UpdateByDiscountVideo"};
    Command PlayDiscountVideoCommand{this, &DesignPopupViewModel::PlayDiscountVideo};
    /// After a video has lowered the price.
    Signal<> Discounted;

    void SetProduct(const Ptr<DB::Product>& product);

private:
    void PlayDiscountVideo();

    DiscountVideoOffer _video;
};
