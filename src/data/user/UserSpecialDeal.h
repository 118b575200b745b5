#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How often the player has seen and bought a special deal.
class UserSpecialDeal : public Vessa::Data::ActiveRecord<UserSpecialDeal>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int SpecialDealId = 0;
    DistinctProperty<int> BoughtQty{this, "BoughtQty"};
    DistinctProperty<int> TotalSeen{this, "TotalSeen"};
    DistinctProperty<DateTime> LastSeenDate{this, "LastSeenDate"};
    DistinctProperty<DateTime> StopDateTime{this, "StopDateTime"};
};

}
