#pragma once

// TODO: not built yet

#include "runtime/Ptr.h"

namespace Korrin::Services {

class QoxaQuest;

class QuestService : public Object {
public:
    std::vector<int> AvailableQuestIds() const { return {}; }
    Ptr<QoxaQuest> GetQuest(int) const { return nullptr; }
    bool IsQuestEventAvaliable(int) const { return false; }
};

}
