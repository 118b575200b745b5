#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An order slot of a boutique. One without a price is free from its level on.
class Slot : public Vessa::Data::ActiveRecord<Slot> {
public:
    static const SQLite::TableMapping& Schema();

    int SlotId = 0;
    int BoutiqueId = 0;
    int UnlockCoinCost = 0;
    int UnlockGemCost = 0;
    int UnlockLevel = 0;
};

}
