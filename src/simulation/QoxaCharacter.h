#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Korrin::Services {

class QoxaCharacter : public Object {
public:
    /// Whether its AI is on an assist task.
    bool AssistTask() const { return false; }
    float RewardFactor() const { return 0; }
    /// That of its assist mode.
    int OccasionRewardfactor() const { return 0; }
};

}
