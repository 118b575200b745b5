#pragma once

// TODO: not built yet

#include "player/TransactionPlace.h"
#include "runtime/Signal.h"

class QoxaBooster;

class BoosterService : public Object {
public:
    bool Enable = false;
    Signal<const Ptr<QoxaBooster>&> OnBoosterUsed;

    void Init() {}

    Ptr<QoxaBooster> CurrentUsedBooster;
    void AddBooster(const Ptr<QoxaBooster>&, int /*amount*/, bool /*save*/, TransactionPlace) {}
};
