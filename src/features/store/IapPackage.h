#pragma once

#include "runtime/Ptr.h"

#include <fmt/format.h>

#include <string>

namespace Korrin::Services {

/// One package of the store. The lists, the store's cells and the purchase service share each one, so a price text
/// replaced by the store's own is seen by all of them.
class IapPackage : public Object {
public:
    enum Kind { Coins = 1, Gems = 2, Keys = 3, Tickets = 4, StoreProduct = 5 };

    IapPackage(int iapPackageId, int type, int gain, std::string cost, float usdCost, std::string description,
               std::string sku, int vipPoint, std::string title)
        : IapPackageId(iapPackageId), Type(type), Gain(gain), Cost(std::move(cost)),
          Description(std::move(description)), Sku(std::move(sku)), USDCost(usdCost), VipPoint(vipPoint),
          Title(std::move(title))
    {
    }

    /// The store product of another feature (a fund's tier, a stash), at `position` in that feature's list, for
    /// `price` dollars, with no gain, points or title of its own. Its cost is the price's decimal text, as short as
    /// the price is: 4.99 gives "4.99" and 5 gives "5".
    static Ptr<IapPackage> FeatureProduct(int position, float price, std::string sku)
    {
        return New<IapPackage>(position, StoreProduct, 0, fmt::format("{}", price), price, "", std::move(sku), 0, "");
    }

    /// From 1, its place in its list; it also picks the cell's picture.
    int IapPackageId;
    int Type;
    /// Before the VIP bonus; 0 for a store product of another feature.
    int Gain;
    /// "$ 1.99" until the store gives its own text; the gems as digits for keys and tickets.
    std::string Cost;
    std::string Description;
    std::string Sku;
    /// Dollars, or gems for keys and tickets.
    float USDCost;
    int VipPoint;
    /// For coins and gems, the text that the store's own title of the product contains.
    std::string Title;
};

/// What the store told of one product.
struct IapProductInfo {
    /// The store's title of the product.
    std::string ProductId;
    std::string Price;
    std::string Country{};
};

}
