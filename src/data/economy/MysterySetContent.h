/*
 * Holds an element of a mystery collection and presents it through IUnlockableElement, so that
 * code for unlockable things can handle it without knowing this table.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// One element of a mystery collection.
class MysterySetContent : public Vessa::Data::ActiveRecord<MysterySetContent>, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int MysterySetContentId = 0;
    int MysterySetId = 0;
    /// An unlock type name.
    std::string ContentTypeName;
    int ContentId = 0;
    int Quantity = 0;
    int TicketCost = 0;

    // Worked out from the stored name on each call, so a change to ContentTypeName takes effect at
    // once.
    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeOf(ContentTypeName); }
    int GetUnlockId() const override { return ContentId; }
};

}
