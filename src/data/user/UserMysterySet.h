#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// How far the player is with a mystery collection.
class UserMysterySet : public Vessa::Data::ActiveRecord<UserMysterySet>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int MysterySetId = 0;
    DistinctProperty<std::string> State{this, "State"};
    DistinctProperty<DateTime> EndTime{this, "EndTime"};
};

}
