#pragma once

#include "runtime/Ptr.h"
#include "runtime/Signal.h"
#include "world/IDecorationElement.h"

namespace Korrin::Services {

/// What the catalogue entries of wallpapers and floor tiles share.
class SurfaceElement : public Object, public IDecorationElement {
public:
    /// The walls or cells of the change in hand; at least 1. Written through `ChangeBuyQuantity` and
    /// `ResetBuyQuantity`.
    int BuyQuantity = 1;
    /// Raised by a wallpaper when its buy quantity is written; a floor tile raises nothing.
    Signal<> DisplayCostChanged;

    void ChangeBuyQuantity(int quantity)
    {
        BuyQuantity = quantity;
        if (GetDecorationType() == DecorationTypeEnum::Wallpaper)
            DisplayCostChanged.Raise();
    }
    void ResetBuyQuantity() { ChangeBuyQuantity(1); }

    int DisplayGemCost() const { return GetGemCost() * BuyQuantity; }
    int DisplayCoinCost() const { return GetCoinCost() * BuyQuantity; }
};

}
