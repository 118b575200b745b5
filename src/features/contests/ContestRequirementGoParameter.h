#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"

/// Where the player wants to be taken to meet a contest's requirement: the screen that opened the requirement panel
/// filters its catalogue or editor by the condition.
struct ContestRequirementGoParameter : Object {
    explicit ContestRequirementGoParameter(Ptr<DB::ContestRequirement> requirement = {},
                                           Ptr<DB::ContestRequirementContent> condition = {})
        : Requirement(std::move(requirement)), ShortcutCondition(std::move(condition))
    {
    }

    Ptr<DB::ContestRequirement> Requirement;
    Ptr<DB::ContestRequirementContent> ShortcutCondition;
};
