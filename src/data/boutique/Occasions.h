#pragma once

#include "data/ActiveRecord.h"
#include "data/IUnlockableElement.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An occasion for which a customer comes shopping.
class Occasions : public Vessa::Data::ActiveRecord<Occasions>, public IUnlockableElement {
public:
    static const SQLite::TableMapping& Schema();

    int OccasionId = 0;
    std::string OccasionName;
    int Level = 0;
    bool StartsDeactivated = false;
    /// 0 for every boutique.
    int BoutiqueId = 0;
    int Weight = 0;
    int OccasionRewardfactor = 0;
    /// Six hexadecimal digits.
    std::string IconRGB;
    int UnlockQuestId = 0;

    std::string Thumbnail() const { return fmt::format("Occasions/icon/{}.png", OccasionId); }
    std::string OccasionThumbnail() const { return Thumbnail(); }
    std::string GetName() const { return OccasionName; }
    int GetUnlockQuestId() const { return UnlockQuestId; }

    UnlockTypeEnum GetUnlockType() const override { return UnlockTypeEnum::Occasion; }
    int GetUnlockId() const override { return OccasionId; }
    bool GetIsHidden() const override { return StartsDeactivated; }
};

}
