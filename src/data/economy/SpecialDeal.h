#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A bundle sold in the store.
class SpecialDeal : public Vessa::Data::ActiveRecord<SpecialDeal> {
public:
    static const SQLite::TableMapping& Schema();

    int SpecialDealId = 0;
    std::string DealName;
    /// "seasonal_deal" or "quest_deal".
    std::string DealType;
    std::string Sku;
    /// The player level from which it is offered; 999 or more for never.
    int MinBundleLevel = 0;
    int TriggerQuestId = 0;
    /// In DateFormat.
    std::string SeasonalStartTimeStr;
    std::string SeasonalEndTimeStr;
    int SeasonalMinLevel = 0;
    /// The seconds that the offer lasts.
    int VariableT = 0;
    float VariableP = 0;
    /// When above 0, how often it may be shown.
    int VariableN = 0;
    /// When above 0, it is not offered twice in a day.
    int VariableM = 0;
    int CoinGain = 0;
    int GemGain = 0;
    std::string USDCost;
    int VipPoint = 0;
    int ChicChoiceId = 0;

    static constexpr const char* DateFormat = "M/d/yyyy h:mm:ss tt";

    std::string DealImage() const { return fmt::format("SpecialDeal/{}.png", SpecialDealId); }
    std::string Thumbnail() const { return fmt::format("SpecialDeal/icon/{}.png", SpecialDealId); }
    std::string GetDealImage() const { return "Images/2x/" + DealImage(); }
    std::string GetThumbnail() const { return "Images/2x/" + Thumbnail(); }
};

}
