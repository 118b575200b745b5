#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Korrin::Services {

class QoxaCrossPromoService : public Object {
public:
    void Init() {}
    void CheckTargetQuestComeIn() {}
    static void DetachOrblyDB() {}
};

}
