#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class AdsOfferPanelViewModel : public Object {
public:
    void ForceQuit() {}
};
