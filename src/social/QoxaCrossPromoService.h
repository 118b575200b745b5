#pragma once

// TODO: not built yet

#include "runtime/Object.h"
#include "runtime/Signal.h"
#include "social/orbly/GlobalData.h"

namespace Korrin::Services {

class QoxaCrossPromoService : public Object {
public:
    /// Opens the social database, which the recurring events keep too.
    void Init() { Vessa::Orbly::GlobalData::InitOrblyDB(); }
    void CheckTargetQuestComeIn() {}
    static void DetachOrblyDB() { Vessa::Orbly::GlobalData::DetachOrblyDB(); }

    void CheckHaveFinishData(const std::function<void()>& callback) { callback(); }
    /// The quest whose end closes a cross-promotion; 0 while none runs.
    int FinishTargetQuestId() const { return 0; }
};

}
