#pragma once

#include "runtime/time/Recurrence.h"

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
    /// The days after which a seasonal deal comes back, each run with a record of its own; 0 for one that runs once.
    int RepeatDays = 0;

    static constexpr const char* DateFormat = "M/d/yyyy h:mm:ss tt";

    /// The seasonal dates as written; none when they do not read.
    std::optional<std::pair<DateTime, DateTime>> SeasonalDates() const;
    /// The start of the season alone; it reads even where the end does not.
    std::optional<DateTime> SeasonalStartDate() const;
    /// The run of a seasonal deal that comes back on at `now`; none before its dates, between two runs, or while a
    /// seasonal deal of `deals` that runs once is on. A deal that runs once is its run 0 on its own dates.
    std::optional<Occurrence> SeasonalRunAt(const std::vector<Ptr<SpecialDeal>>& deals, DateTime now) const;
    /// The id that the player's record of the deal is kept under at `now`: the deal's own for its own dates (and for
    /// a deal that runs once), RunId of the latest run begun after.
    int RecordIdAt(DateTime now) const;

    std::string DealImage() const { return fmt::format("SpecialDeal/{}.png", SpecialDealId); }
    std::string Thumbnail() const { return fmt::format("SpecialDeal/icon/{}.png", SpecialDealId); }
    std::string GetDealImage() const { return "Images/2x/" + DealImage(); }
    std::string GetThumbnail() const { return "Images/2x/" + Thumbnail(); }
};

}
