#pragma once

// TODO: not built yet

#include "runtime/Object.h"
#include "runtime/time/DateTime.h"

namespace Taliko::EndlessTreasureEvent {

class EndlessTreasure : public Object {
public:
    int EndlessTreasureId = 0;
    std::string IconPath;
    DateTime EndTime;
};

}
