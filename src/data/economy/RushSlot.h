#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// The gem price of finishing an order with fewer than so many seconds to go.
class RushSlot : public Vessa::Data::ActiveRecord<RushSlot> {
public:
    static const SQLite::TableMapping& Schema();

    int RushSlotId = 0;
    int SecondsLeft = 0;
    int RequiredGem = 0;
};

}
