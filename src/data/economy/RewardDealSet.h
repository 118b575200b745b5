/*
 * Holds a link of the reward chain and derives its picture paths from its id.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// One link in the chain of rewards for collecting deals.
class RewardDealSet : public Vessa::Data::ActiveRecord<RewardDealSet> {
public:
    static const SQLite::TableMapping& Schema();

    int RewardDealSetId = 0;
    std::string DisplayName;
    int UnlockLevel = 0;
    int RewardDealSetOrder = 0;
    int RewardGem = 0;

    // For id 7 the three paths are RewardDealSet/7.png, RewardDealSet/Icon/7.png and
    // RewardDealSet/Colorless/7.png. They lack the "Images/2x/" prefix that MysterySet adds in its
    // full paths.
    std::string ImagePath() const { return fmt::format("RewardDealSet/{}.png", RewardDealSetId); }
    std::string IconPath() const { return fmt::format("RewardDealSet/Icon/{}.png", RewardDealSetId); }
    std::string ColorlessIconPath() const { return fmt::format("RewardDealSet/Colorless/{}.png", RewardDealSetId); }
};

}
