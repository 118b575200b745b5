#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A place for a saved outfit, and what it costs to open.
class OutfitSlot : public Vessa::Data::ActiveRecord<OutfitSlot> {
public:
    static const SQLite::TableMapping& Schema();

    int OutfitSlotId = 0;
    /// "Coins", "Gems" or "Ticket".
    std::string UnlockCurrencyType;
    int UnlockAmount = 0;
};

}
