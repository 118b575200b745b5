#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class ChicChoiceService : public Object {
public:
    void Init() {}

    void SetChicChoicePurchased(int /*chicChoiceId*/) {}
};
