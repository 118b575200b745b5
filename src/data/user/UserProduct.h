#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A product that the player has ordered at least once. Its times are game times.
class UserProduct : public Vessa::Data::ActiveRecord<UserProduct>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int ProductId = 0;
    DistinctProperty<float> FirstOrderTime{this, "FirstOrderTime"};
    /// 0 until it is first stocked.
    DistinctProperty<float> FirstRackTime{this, "FirstRackTime"};
};

}
