#pragma once

// TODO: not built yet

#include "runtime/Object.h"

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
};

}
