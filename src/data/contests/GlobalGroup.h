#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A link to a community, listed on the contest screen.
class GlobalGroup : public Vessa::Data::ActiveRecord<GlobalGroup> {
public:
    static const SQLite::TableMapping& Schema();

    int GlobalGroupId = 0;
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
