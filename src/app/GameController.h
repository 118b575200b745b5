#pragma once

// TODO: not built yet

#include "runtime/Handle.h"

#include <string>

class BaseViewModel;

namespace Korrin::Services {
class CloseUpCameraService;
}

class GameController : public Object {
public:
    static Handle<GameController> Instance() { return {}; }

    std::string FakeServerTime;

    static void StartProfile(const std::string&) {}
    static void EndProfile(const std::string&, bool) {}

    Ptr<Korrin::Services::CloseUpCameraService> CloseUpCameraService;
    bool IsAlertViewShowing = false;

    void RegisterClubPanel(const Ptr<BaseViewModel>&) {}
    void UnregisterClubPanel(const Ptr<BaseViewModel>&) {}
};
