/*
 * Draws an offer in two weighted steps and writes it into the offer service. The first draw picks
 * the offer type; for a type that pays a currency, the second picks a content row of that type and
 * an amount within its bounds. Both go through PickByRunningSum, which expects sums that never
 * fall from one entry to the next. A false result can come after the type and the amount have been
 * written.
 */
#include "player/AdsOfferDraw.h"

#include "data/economy/AdsOfferContent.h"
#include "data/economy/AdsOfferType.h"
#include "features/store/AdsOfferService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Random.h"
#include "runtime/text/Strings.h"

using Korrin::Services::AdsOfferService;

namespace {

using OfferType = AdsOfferService::OfferType;
using Currency = AdsOfferService::CurrencyRewardType;

/// Draws a number from 1 to the last running sum and answers the first entry whose sum reaches it; none while the
/// total is not above 0.
template <class Entries> auto PickByRunningSum(const Entries& sums) -> std::optional<typename Entries::value_type>
{
    int total = 0;
    for (const auto& entry : sums)
        total = entry.second;
    if (total <= 0)
        return std::nullopt;
    // Weights of 20, 30 and 50 give the sums 20, 50 and 100, so a draw from 21 to 50 takes the
    // second entry. An entry of weight 0 repeats the sum before it and is not picked.
    const int drawn = Random::Shared().Range(1, total + 1);
    for (const auto& entry : sums) {
        if (entry.second >= drawn)
            return entry;
    }
    return std::nullopt;
}

int DrawAmount(UserDataService& data, int type)
{
    std::vector<std::pair<Ptr<DB::AdsOfferContent>, int>> sums;
    int sum = 0;
    for (const auto& content : data.AdOfferContentDict().Values()) {
        // The sum grows only for rows of the wanted type, so the others take no share of the draw.
        if (content->Type == type)
            sums.emplace_back(content, sum += content->RandomRate);
    }
    const auto picked = PickByRunningSum(sums);
    // 0 stands for no reward, and DrawNextAdsOffer gives up on it.
    if (!picked)
        return 0;
    const auto& content = picked->first;
    return content->RewardMin == content->RewardMax
               ? content->RewardMin
               : Random::Shared().Range(content->RewardMin, content->RewardMax + 1);
}

OfferType OfferTypeOf(int type)
{
    const bool isKnown =
        type >= static_cast<int>(OfferType::Gems) && type <= static_cast<int>(OfferType::SpecialDiscount);
    // An unknown number becomes SpeedupSlot, for which CurrencyOf answers None, so no amount is
    // drawn for it.
    return isKnown ? static_cast<OfferType>(type) : OfferType::SpeedupSlot;
}

Currency CurrencyOf(OfferType type)
{
    switch (type) {
    case OfferType::Gems: return Currency::Gems;
    case OfferType::Tickets: return Currency::Tickets;
    case OfferType::Cash: return Currency::Cash;
    default: return Currency::None;
    }
}

}

bool DrawNextAdsOffer(UserDataService& data, AdsOfferService& offers)
{
    const auto picked = PickByRunningSum(data.AdOfferTypeRandomRateDict());
    if (!picked)
        return false;
    const auto offer = data.AdOfferTypeDict().ValueOr(picked->first);
    offers.NextOfferType = OfferTypeOf(offer->Type);
    if (const Currency currency = CurrencyOf(offers.NextOfferType); currency != Currency::None) {
        offers.RewardType = currency;
        offers.RewardAmount = DrawAmount(data, offer->Type);
        if (offers.RewardAmount == 0)
            return false;
    }
    offers.RewardName = offer->Name;
    offers.AdsOfferTimeInterval = offer->ShowUpInterval;
    offers.AdsOfferShowDuration = offer->ShowUpDuration;
    // Has to follow the draw above, as the text shows the amount.
    offers.Description = Strings::Replace(offer->Description, "{0}", std::to_string(offers.RewardAmount));
    return true;
}
