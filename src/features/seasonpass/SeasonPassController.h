#pragma once

// TODO: not built yet

#include "features/quests/IGameEvent.h"
#include "runtime/Signal.h"

namespace SeasonPass {

class SeasonPassController : public IGameEvent {
public:
    /// Never empty.
    static Ptr<SeasonPassController> Instance()
    {
        static const auto instance = New<SeasonPassController>();
        return instance;
    }

    Signal<> OnInitialzed;

    void Initialize() {}

    void SetSeasonAsPremium(bool) {}
    void AddSeasonPoints(int) {}
};

}
