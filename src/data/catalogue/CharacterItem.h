#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// One item of a character's own outfit.
class CharacterItem : public Vessa::Data::ActiveRecord<CharacterItem> {
public:
    static const SQLite::TableMapping& Schema();

    int CharacterItemId = 0;
    int CharacterId = 0;
    int ItemId = 0;
};

}
