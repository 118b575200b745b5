#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Property.h"

namespace Korrin::Services {

class SpecialDealService : public Object, public Observable {
public:
    void CheckDealStatus() {}
    void OnStartSession() {}
    /// The deals that the player has bought or been shown.
    std::vector<int> GetBoughtOrSeenSepcialDeals() const { return {}; }
    bool MoveActiveDealToTop(const Ptr<DB::SpecialDeal>&) { return false; }

    int ActiveDealCount() const { return 0; }
    /// Whether the deal is among those on offer now.
    virtual bool IsActiveDeal(int /*dealId*/) const { return false; }
    /// May open deals that wait for the quest, and queue their popup.
    void OnQuestComplete(int) {}
};

}
