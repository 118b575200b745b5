/*
 * Declares when a chic choice runs for the player and whether it was bought or read.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// The player's state of one chic choice.
class UserChicChoice : public Vessa::Data::ActiveRecord<UserChicChoice> {
public:
    static const SQLite::TableMapping& Schema();

    int UserChicChoiceId = 0;
    int ChicChoiceId = 0;
    DateTime StartDate;
    DateTime EndDate;
    bool IsPurchased = false;
    bool HasRead = false;

    // Depends on the clock, so the answer can change while the row does not.
    bool IsOutdated() const;
};

}
