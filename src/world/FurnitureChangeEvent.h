#pragma once

#include "runtime/Signal.h"
#include "world/ChangeHub.h"

/// Tells those who walk to a piece, by its row id, that the player has picked it up. Removing it forgets them.
class FurnitureChangeEvent : public ChangeHub {
public:
    FurnitureChangeEvent();

private:
    Subscription _modeChanged;
    Subscription _updated;
};
