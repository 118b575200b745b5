#pragma once

// TODO: not built yet

#include "features/events/EndlessTreasure.h"
#include "runtime/Object.h"
#include "runtime/Property.h"

namespace Taliko::EndlessTreasureEvent {

class EndlessTreasureService : public Object, public Observable {
public:
    void Init(std::function<void()> = {}) {}
    void OnLevelUp() {}

    Property<std::vector<Ptr<EndlessTreasure>>> EndlessTreasureTobeNotified{this, "EndlessTreasureTobeNotified"};
    void EarnReward(int /*contentId*/) {}
};

}
