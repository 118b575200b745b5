#pragma once

// TODO: not built yet

#include "runtime/Ptr.h"

class UserDataService;

class QoxaIapService {
public:
    static void Init(const Ptr<UserDataService>&) {}
};
