#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "data/economy/RewardType.h"
#include "runtime/OrderedMap.h"

namespace Korrin::Models::DB {

/// A bundle of rewards that is on sale for a time.
class ChicChoice : public Vessa::Data::ActiveRecord<ChicChoice> {
public:
    static const SQLite::TableMapping& Schema();

    /// Whether DownLoad has finished.
    bool IsReady = false;
    int ChicChoiceId = 0;
    std::string Title;
    std::string DisplaySku;
    int ItemCount = 0;
    /// US dollars.
    std::string Price;
    std::string Sku;
    int Order = 0;
    int ChicChoiceTabId = 0;
    std::string Offer;
    std::string Discount;
    DateTime StartDay;
    DateTime EndDay;
    /// Hours; below 1 it ends at EndDay, and below 0 never.
    int Duration = 0;
    int HoursSinceInstall = 0;
    /// When above 0, that special deal's contents are this choice's.
    int DealId = 0;
    int TabPriority = 0;
    /// A child carries a refund of its parent.
    int ParentChicChoiceId = 0;
    /// The name of a RewardType.
    std::string RefundType;
    int RefundId = 0;
    int RefundAmount = 0;
    bool RepeatPurchase = false;
    int PromoPriority = 0;

    const std::string& ChicChoiceName() const { return Title; }
    /// "3 Items", and "1 Items" as well, as the panel writes its count.
    std::string ItemCountText() const { return fmt::format("{} {}", ItemCount, "Items"); }
    std::string ActualImagePath() const { return fmt::format("ChicChoice/{}.jpg", ChicChoiceId); }
    std::string ActualThumbnailImagePath() const { return fmt::format("ChicChoice/icon/{}.png", ChicChoiceId); }
    /// A choice of one content is shown by that content's thumbnail.
    std::string ImagePath();

    const std::vector<Ptr<ChicChoiceContent>>& ChicChoiceChicChoiceContents();
    bool IsItemChoice();
    const std::vector<Ptr<ChicChoice>>& ChicChoiceChildList();
    bool HasRefund() const { return ParentChicChoiceId > 0; }
    /// The kind of the refund; None for an unknown name.
    SeasonPass::RewardType RewardType() const;
    /// The refunds of the children that the player has bought, summed by kind.
    OrderedMap<SeasonPass::RewardType, int> BonusReward();

    /// Read afresh each time; empty until the choice has started for the player.
    Ptr<DB::UserChicChoice> UserChicChoice() const;
    /// Negative once it is over; zero before it has started.
    TimeSpan TimeLeft() const;
    std::string TimeLeftText() const;

    /// Asks for the pictures and models of the choice, and sets IsReady when they have come.
    void DownLoad();

private:
    std::optional<std::vector<Ptr<ChicChoiceContent>>> _contents;
    std::optional<std::vector<Ptr<ChicChoice>>> _children;
};

}
