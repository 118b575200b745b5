#pragma once

// TODO: not built yet

#include "runtime/Signal.h"

class QoxaBooster;

class BoosterService : public Object {
public:
    bool Enable = false;
    Signal<const Ptr<QoxaBooster>&> OnBoosterUsed;

    void Init() {}
};
