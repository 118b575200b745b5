#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An outfit slot that the player has opened, and the outfit kept in it.
class UserOutfitSlot : public Vessa::Data::ActiveRecord<UserOutfitSlot> {
public:
    static const SQLite::TableMapping& Schema();

    int OutfitSlotId = 0;
    std::string MetaStr;
};

}
