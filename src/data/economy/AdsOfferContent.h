#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A range of amounts, both ends included, for an offer of gems, tickets or cash.
class AdsOfferContent : public Vessa::Data::ActiveRecord<AdsOfferContent> {
public:
    static const SQLite::TableMapping& Schema();

    int AdsOfferContentId = 0;
    int Type = 0;
    std::string Name;
    int RewardMin = 0;
    int RewardMax = 0;
    int RandomRate = 0;
};

}
