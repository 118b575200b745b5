#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A boutique layout saved by the developer tools.
class UserBoutiqueSlot : public Vessa::Data::ActiveRecord<UserBoutiqueSlot> {
public:
    static const SQLite::TableMapping& Schema();

    int BoutiqueSlotId = 0;
    int BoutiqueId = 0;
    /// The path of the file that holds the layout.
    std::string MetaStr;
};

}
