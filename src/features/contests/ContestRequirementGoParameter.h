#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Ptr.h"

/// Where the player wants to be taken to meet a contest's requirement.
struct ContestRequirementGoParameter {
    Ptr<DB::ContestRequirement> Requirement;
    Ptr<DB::ContestRequirementContent> ShortcutCondition;
};
