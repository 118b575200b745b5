#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Object.h"

#include <vector>

namespace Korrin::Services {

class ContestRequirementService : public Object {
public:
    void ResumeActiveBoutiqueContest() {}

    void OnFurnitureChanged() {}
    void OnWallChanged() {}
    void OnFloorChanged() {}
    void OnMannequinDressupChanged() {}
    void OnStaffDressupChanged() {}
    void OnStockChanged() {}

    /// No requirement is followed yet: every entry may be sent, and no contest is the active one.
    bool CanSubmit(bool /*showAlerts*/) { return true; }
    Ptr<DB::Contest> ActiveContest() const { return nullptr; }
    /// The requirements of the contest being dressed for; none while no contest is followed.
    std::vector<Ptr<DB::ContestRequirement>> CurrentContestRequirements() const { return {}; }
};

}
