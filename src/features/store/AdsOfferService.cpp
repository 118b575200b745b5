/*
 * Tells which picture belongs to the current offer and whether the offer's files are there,
 * fetches a missing one, and clears the offer when it ends. The paths follow NextOfferType, so the
 * answers about the reward picture change with the offer, while the icon is the same for all
 * offers.
 */
#include "features/store/AdsOfferService.h"

#include "bundles/ResourcesManager.h"
#include "player/GameServices.h"
#include "ui/mainmenu/IMainMenu.h"

namespace Korrin::Services {

std::string AdsOfferService::RewardImageName() const
{
    // None and ProfitIncrease have no case and get the default picture. The name becomes part of
    // the path that is both looked up and downloaded.
    switch (NextOfferType) {
    case OfferType::SpeedupSlot: return "speedup_slots.png";
    case OfferType::Gems: return "more_gems.png";
    case OfferType::Tickets: return "more_tickets.png";
    case OfferType::Cash: return "more_coins.png";
    case OfferType::BoostUpTips: return "more_tips.png";
    case OfferType::BoostUpSale: return "speedup_selling.png";
    case OfferType::SpecialDiscount: return "ui_Offer_dailogue3.png";
    default: return "ui_Offer_dailogue2.png";
    }
}

bool AdsOfferService::IsRewardImageDownloaded() const
{
    return ResourcesManager::Exists(RewardImagePath());
}

bool AdsOfferService::IsIconDownloaded() const
{
    return ResourcesManager::Exists(IconPath());
}

void AdsOfferService::CheckAndDownloadImage(std::function<void()> downloaded, ImageType type)
{
    const bool isIcon = type == ImageType::Icon;
    if (isIcon ? IsIconDownloaded() : IsRewardImageDownloaded())
        return;
    // The path is worked out now, so an offer that changes during the download does not change
    // which file is fetched.
    ResourcesManager::Instance()->Load(isIcon ? IconPath() : RewardImagePath(),
                                       ResourcesManager::SimpleCallback([downloaded](bool) {
                                           if (downloaded)
                                               downloaded();
                                       }));
}

void AdsOfferService::ResetOffer()
{
    // The name, the description and GettingAdsReward keep their values, which is why a caller that
    // raised that flag has to lower it itself.
    EnabledAdsOffer = false;
    NextOfferType = OfferType::None;
    RewardType = CurrencyRewardType::None;
    RewardAmount = 0;
    if (const auto menu = GameServices::MainMenu())
        menu->ShowNextAdsOfferRemainingTime = true;
}

}
