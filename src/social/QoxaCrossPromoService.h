#pragma once

// TODO: not built yet

#include "runtime/Object.h"
#include "runtime/Signal.h"

namespace Korrin::Services {

class QoxaCrossPromoService : public Object {
public:
    void Init() {}
    void CheckTargetQuestComeIn() {}
    static void DetachOrblyDB() {}

    void CheckHaveFinishData(const std::function<void()>& callback) { callback(); }
    /// The quest whose end closes a cross-promotion; 0 while none runs.
    int FinishTargetQuestId() const { return 0; }
};

}
