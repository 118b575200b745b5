#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class QoxaBooster : public Object {
public:
    explicit QoxaBooster(int) {}

    bool IsUseDirectly() const { return false; }
    std::string IconName() const { return "booster_rush_"; }
    std::string GetBonusText() const { return ""; }
};
