#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A theme for chic choices. No shipped database has this table.
class ChicChoiceTheme : public Vessa::Data::ActiveRecord<ChicChoiceTheme> {
public:
    static const SQLite::TableMapping& Schema();

    int ChicChoiceThemeId = 0;
    std::string Tab;
    std::string Tags;
    DateTime StartDay;
    DateTime EndDay;
    int Duration = 0;
    int Gem = 0;
    int Cash = 0;
    int Ticket = 0;
    int HoursSinceInstall = 0;
};

}
