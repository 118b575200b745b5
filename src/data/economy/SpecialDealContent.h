#pragma once

#include "data/ActiveRecord.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// Something that a special deal or a VIP level gives.
class SpecialDealContent : public Vessa::Data::ActiveRecord<SpecialDealContent>, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int SpecialDealContentId = 0;
    /// The deal or, for a VIP content, the VIP level.
    int ContentDealId = 0;
    std::string ContentTypeName;
    /// An unlock type name.
    std::string UnlockType;
    int UnlockId = 0;
    int Quantity = 0;
    int ChicChoiceId = 0;

    enum class ContentType { SPECIAL_DEAL, VIP };

    ContentType DealContentType() const;

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeOf(UnlockType); }
    int GetUnlockId() const override { return UnlockId; }
};

}
