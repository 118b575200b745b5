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

template <class Row> Ptr<Row> PickByWeight(const RowList<Row>& rows)
{
    const int total = Sum(rows, &Row::RandomRate);
    if (total <= 0)
        return nullptr;
    int left = Random::Shared().Next(total);
    return FirstOrDefault(rows, [&](const auto& row) { return (left -= row->RandomRate) < 0; });
}

int DrawAmount(UserDataService& data, int type)
{
    const auto content =
        PickByWeight(Filter(data.AdOfferContentDict().Values(), [&](const auto& row) { return row->Type == type; }));
    return content ? Random::Shared().Range(content->RewardMin, content->RewardMax + 1) : 0;
}

OfferType OfferTypeOf(int type)
{
    const bool isKnown =
        type >= static_cast<int>(OfferType::Gems) && type <= static_cast<int>(OfferType::SpecialDiscount);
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
    const auto offer = PickByWeight(data.AdOfferTypeDict().Values());
    if (!offer)
        return false;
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
    offers.Description = Strings::Replace(offer->Description, "{0}", std::to_string(offers.RewardAmount));
    return true;
}
