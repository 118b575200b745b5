/*
 * Offers a rewarded video for a price cut and, once it is granted, writes the configured factor
 * onto the product, where later pricing finds it.
 */
#include "features/orders/DiscountVideoOffer.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "device/RewardedVideo.h"
#include "services/platform/FirebaseRemoteConfigService.h"

double DiscountVideoOffer::PriceFactor()
{
    return GameController::Instance()
        ->FirebaseRemoteConfigService->GetConfigValueByTag(FirebaseRemoteConfigService::Tag::DISCOUNT_VIDEO_PARAMETER)
        .AsDouble();
}

std::string DiscountVideoOffer::Caption(const DB::Product& product)
{
    // A product that already carries a factor gets no second offer.
    if (product.DiscountVideo > 0 || !RewardedVideo::IsAvailable() ||
        !GameController::Instance()->IsDiscountVideoEnabled())
        return "";
    const double factor = PriceFactor();
    // A factor of 0.7 gives "Get 30% off"; zero or less gives no caption.
    return factor > 0 ? fmt::format("Get {:g}% off", (1 - factor) * 100) : "";
}

void DiscountVideoOffer::Play(const Ptr<DB::Product>& product, AdsManager::RewardType type,
                              std::function<void()> onGranted)
{
    // The factor is fixed when the video is asked for, not when it ends.
    _reward = AdsManager::ListenForDiscountVideo([product, onGranted, factor = PriceFactor()] {
        product->DiscountVideo = static_cast<float>(factor);
        onGranted();
    });
    AdsManager::DisplayRewardedAd(type);
}
