/*
 * Declares a tab's row and derives both of its picture paths from the id alone, so the row needs
 * no path column.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// A tab of the chic-choice screen.
class ChicChoiceTab : public Vessa::Data::ActiveRecord<ChicChoiceTab> {
public:
    static const SQLite::TableMapping& Schema();

    int ChicChoiceTabId = 0;
    std::string Title;
    int Order = 0;

    std::string ImagePath() const { return fmt::format("ChicChoiceTab/{}.png", ChicChoiceTabId); }
    // Tab 3 has "ChicChoiceTab/3.png" and, here, "ChicChoiceTab/Select/3.png".
    std::string SelectImagePath() const { return fmt::format("ChicChoiceTab/Select/{}.png", ChicChoiceTabId); }

    /// Asks for both pictures.
    void Download() const;
};

}
