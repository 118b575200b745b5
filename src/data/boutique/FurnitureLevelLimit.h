#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// How many pieces of a furniture a player of some level may own.
class FurnitureLevelLimit : public Vessa::Data::ActiveRecord<FurnitureLevelLimit> {
public:
    static const SQLite::TableMapping& Schema();

    int FurnitureLevelLimitId = 0;
    int FurnitureId = 0;
    int UserLevel = 0;
    int Count = 0;
};

}
