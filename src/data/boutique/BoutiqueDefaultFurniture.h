/*
 * Declares a row whose fields, apart from its key, are properties that belong to the row as an
 * Observable.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// A piece of furniture that a boutique comes with.
class BoutiqueDefaultFurniture : public Vessa::Data::ActiveRecord<BoutiqueDefaultFurniture>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int BoutiqueDefaultFurnitureId = 0;
    // Each property receives its owner and its own member name, not the column name, so renaming a
    // member means changing the text too.
    DistinctProperty<int> FurnitureId{this, "FurnitureId"};
    DistinctProperty<int> FurnitureColorId{this, "FurnitureColorId"};
    DistinctProperty<float> PositionX{this, "PositionX"};
    DistinctProperty<float> PositionZ{this, "PositionZ"};
    /// Degrees.
    DistinctProperty<int> RotationY{this, "RotationY"};
    DistinctProperty<int> BoutiqueId{this, "BoutiqueId"};
    DistinctProperty<bool> IsWallAttachedTo{this, "IsWallAttachedTo"};
};

}
