/*
 * Holds a store product as a table row, with its price, gain and sku side by side.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A product of the app store.
class Iap : public Vessa::Data::ActiveRecord<Iap> {
public:
    static const SQLite::TableMapping& Schema();

    int IapId = 0;
    std::string Type;
    float Cost = 0;
    int Gain = 0;
    std::string Description;
    std::string Sku;
};

}
