/*
 * Holds something that a reward deal gives and presents it through IUnlockableElement, with the
 * type read from its stored name.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Something that a reward deal gives.
class RewardDealSetContent : public Vessa::Data::ActiveRecord<RewardDealSetContent>, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int RewardDealSetContentId = 0;
    int RewardDealSetId = 0;
    /// An unlock type name.
    std::string ContentTypeName;
    int ContentId = 0;
    int Quantity = 0;

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeOf(ContentTypeName); }
    int GetUnlockId() const override { return ContentId; }
    // Hidden whatever the row holds, unlike MysterySetContent, which leaves this method of the
    // interface alone.
    bool GetIsHidden() const override { return true; }
};

}
