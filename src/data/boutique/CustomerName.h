#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A name that a customer can be given.
class CustomerName : public Vessa::Data::ActiveRecord<CustomerName> {
public:
    static const SQLite::TableMapping& Schema();

    int CustomerNameId = 0;
    std::string Name;
};

}
