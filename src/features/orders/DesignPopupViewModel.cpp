/*
 * Prices the design of the product in the popup and prices it again once a discount video is
 * granted. SetProduct is the one path for opening, closing and repricing.
 */
#include "features/orders/DesignPopupViewModel.h"

#include "data/catalogue/Product.h"
#include "features/orders/ProductFacts.h"
#include "player/UserDataService.h"

void DesignPopupViewModel::SetProduct(const Ptr<DB::Product>& product)
{
    // Compared before the assignment, while the old product is still held. Closing with null also
    // ends the wait.
    if (product != Product.Get())
        _video.Withdraw();
    Product = product;
    if (!product)
        return;
    const Price price = ProductFacts::DesignPrice(*product);
    DesignCost = price.Amount;
    DesignCostCurrency = price.SpriteName();
    DiscountVideoText = price.Amount != 0 ? DiscountVideoOffer::Caption(*product) : "";
    // A design that costs nothing before the video's cut has no cut to show.
    const auto data = UserDataService();
    const Price plain = Price::Of(product->GemDesignCost, product->DesignCost);
    UpdateByDiscountVideo =
        product->DiscountVideo > 0 && data->getDesignCost(data->CurrentVipLevel(), plain.Amount, 0) != 0;
}

void DesignPopupViewModel::PlayDiscountVideo()
{
    _video.Play(Product, AdsManager::RewardType::DesignItemDiscountVideo, Weak(this, [this] {
                    // Repriced before the signal, so listeners already read the lowered cost.
                    SetProduct(Ptr(Product.Get()));
                    Discounted.Raise();
                }));
}
