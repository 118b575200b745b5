#pragma once

// TODO: not built yet

#include "runtime/Handle.h"

#include <string>

class GameController : public Object {
public:
    static Handle<GameController> Instance() { return {}; }

    std::string FakeServerTime;

    static void StartProfile(const std::string&) {}
    static void EndProfile(const std::string&, bool) {}
};
