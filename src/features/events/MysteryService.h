#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "data/UnlockType.h"
#include "runtime/Ptr.h"
#include "runtime/time/TimeSpan.h"

namespace Korrin::Services {

class MysteryService : public Object {
public:
    /// The hours between refills.
    static float TimePeriod() { return 24; }

    bool WaitingToInitialize = false;
    std::vector<Ptr<DB::MysterySet>> MysterySetGachaPool;

    TimeSpan RefreshRemainTime() const { return {}; }
    void InitializeMysteryBox() {}
    void RefreshBoxes(int) {}
    Ptr<DB::MysterySet> GetMysterySet(UnlockTypeEnum, int) const { return nullptr; }
    virtual Ptr<DB::MysterySet> GetMysterySetById(int) const { return nullptr; }
    /// Whether the player owns every item of the set.
    virtual bool HasUnlockedAllItems(const Ptr<DB::MysterySet>&) const { return false; }
    bool IsRewardItem(UnlockTypeEnum, int) const { return false; }
    bool IsMysteryContentItem(int) const { return false; }

    bool IsUnlockFirstItem() const { return false; }
    int NewMysterySetCount() const { return 0; }
    void SetMysterySetState(int /*mysterySetId*/, const std::string& /*state*/) {}
};

}
