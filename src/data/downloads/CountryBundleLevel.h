#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// How many levels ahead the players of a country download.
class CountryBundleLevel : public Vessa::Data::ActiveRecord<CountryBundleLevel> {
public:
    static const SQLite::TableMapping& Schema();

    std::string CountryCode;
    int BundleLevelAhead = 0;
};

}
