#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Taliko::EndlessTreasureEvent {

class EndlessTreasureService : public Object {
public:
    void Init(std::function<void()> = {}) {}
    void OnLevelUp() {}
};

}
