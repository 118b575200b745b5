#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Korrin::Services {

class QoxaQuest : public Object {
public:
    int QuestId() const { return 0; }
    std::string Code() const { return {}; }
    std::string Title() const { return {}; }
    /// Time-limited, of a set duration, or part of a quest event.
    bool IsTimed() const { return false; }
    bool IsFinished() const { return false; }
    bool IsRewarded() const { return false; }
};

}
