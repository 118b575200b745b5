#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A link to a community, listed in the settings.
class StyleGroup : public Vessa::Data::ActiveRecord<StyleGroup> {
public:
    static const SQLite::TableMapping& Schema();

    int StyleGroupId = 0;
    bool GameBrowser = false;
    std::string Title;
    std::string Url;
    /// The names of flag sprites.
    std::string Country1;
    std::string Country2;
    std::string Country3;
    std::string Country4;
};

}
