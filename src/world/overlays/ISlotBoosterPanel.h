#pragma once

#include "data/economy/Booster.h"
#include "runtime/Ptr.h"

class FurnitureViewModel;

/// The booster picker that a piece's bubble holds in the place of its stock details. The store builds it; the bubble
/// knows it by this.
class ISlotBoosterPanel {
public:
    /// Shows or hides the picker; hiding also closes its list, which ends its host's wish to show it.
    virtual void ShowPanel(bool show) = 0;
    /// Lists afresh the player's boosters of the type for the display, none selected.
    virtual void InitFor(const Ptr<FurnitureViewModel>& display, DB::BoosterType type) = 0;

protected:
    ~ISlotBoosterPanel() = default;
};
