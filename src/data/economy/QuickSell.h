#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// The gem price of selling out a stock with fewer than so many seconds to go.
class QuickSell : public Vessa::Data::ActiveRecord<QuickSell> {
public:
    static const SQLite::TableMapping& Schema();

    int QuickSellId = 0;
    int EstimateSecondsLeft = 0;
    int RequiredGem = 0;
};

}
