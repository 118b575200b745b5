#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A setting kept in the save. Keys may repeat; the first row counts.
class UserConfig : public Vessa::Data::ActiveRecord<UserConfig>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserConfigId = 0;
    DistinctProperty<std::string> Key{this, "Key"};
    DistinctProperty<std::string> Value{this, "Value"};
};

}
