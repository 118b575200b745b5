#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A colour by which elements are tagged and filtered.
class ColorTag : public Vessa::Data::ActiveRecord<ColorTag> {
public:
    static const SQLite::TableMapping& Schema();

    int ColorTagId = 0;
    std::string DisplayName;
    /// From 0 to 1.
    float Red = 0;
    float Green = 0;
    float Blue = 0;
};

}
