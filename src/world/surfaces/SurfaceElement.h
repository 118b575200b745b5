#pragma once

#include "runtime/Ptr.h"
#include "world/IDecorationElement.h"

namespace Korrin::Services {

/// What the catalogue entries of wallpapers and floor tiles share.
class SurfaceElement : public Object, public IDecorationElement {
public:
    /// The walls or cells of the change in hand; at least 1.
    int BuyQuantity = 1;

    int DisplayGemCost() const { return GetGemCost() * BuyQuantity; }
    int DisplayCoinCost() const { return GetCoinCost() * BuyQuantity; }
};

}
