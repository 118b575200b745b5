/*
 * Gives each listed product a row of integers, sorts the rows and maps them back to products, so
 * that lookups cost once per product and not once per comparison. StandingOf decides how a product
 * is listed, KeyOfProduct drops what the chosen order leaves out and picks the key's layout, and
 * Before compares. The first part of a key is 0 for the main run and 1 for the products put at the
 * end, so a new layout must keep it. SortProducts reads ownership from one snapshot; ListingOf
 * asks the user data directly, then follows the same rules.
 */
#include "features/orders/catalogue/ProductSorting.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "data/user/UserProduct.h"
#include "data/user/UserUnlockItem.h"
#include "features/orders/ProductFacts.h"
#include "features/quests/QuestService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Numbers.h"

#include <unordered_set>

namespace {

// Puts both currencies on one scale for sorting by cost: 4 gems count as 300, and so rank just
// above 299 coins.
constexpr std::int64_t CoinsPerGem = 75;

/// Compared from left to right; a descending part is negated.
using SortKey = std::array<std::int64_t, 8>;

/// What a product's key is made of that costs a lookup, found once.
struct Standing {
    ProductListing Listing;
    // Filled in only when the caller asked for it; otherwise false, even where the listing is
    // Mystery.
    bool IsMystery;
    bool IsOwned;
};

/// What the player has unlocked of products, as HasUserUnlockItem finds it, read once for a pass over thousands of
/// them.
class OwnedProducts {
public:
    // A snapshot: what is unlocked afterwards does not show, so build one for each pass. Unlocks
    // of other types are skipped.
    explicit OwnedProducts(UserDataService& data)
    {
        const std::string item = UnlockTypeName(UnlockTypeEnum::Item), prop = UnlockTypeName(UnlockTypeEnum::Prop);
        for (const auto& [key, unlock] : data.UserUnlockItemDict()) {
            if (unlock->UnlockType.Get() == item)
                _items.insert(unlock->UnlockId);
            else if (unlock->UnlockType.Get() == prop)
                _props.insert(unlock->UnlockId);
        }
    }

    bool Has(const DB::Product& product) const
    {
        return (product.GetUnlockType() == UnlockTypeEnum::Item ? _items : _props).contains(product.GetUnlockId());
    }

private:
    // Kept apart because an item and a prop may carry the same id.
    std::unordered_set<int> _items, _props;
};

/// As HasUserDesignedProduct, for a row of the catalogue whose ownership is known.
bool IsDesigned(UserDataService& data, const DB::Product& product, bool isOwned)
{
    // Ownership settles it first, so the stock is asked only about products the player lacks.
    return isOwned || data.HasStockedBefore(product.ProductId);
}

struct Keyed {
    SortKey Key;
    /// Breaks ties, which keeps the sort stable.
    std::uint32_t Position;
};

// Positions differ within one pass, so no two keys are equal and std::sort gives the same result
// each time.
bool Before(const Keyed& left, const Keyed& right)
{
    const std::int64_t* a = left.Key.data();
    const std::int64_t* b = right.Key.data();
    for (std::size_t part = 0; part < std::tuple_size_v<SortKey>; ++part) {
        if (a[part] != b[part])
            return a[part] < b[part];
    }
    return left.Position < right.Position;
}

// The price of the next step: an order once the product is designed, the design until then.
std::int64_t PriceValue(const DB::Product& product, bool isDesigned)
{
    const Price price =
        isDesigned ? ProductFacts::OrderPrice(product) : Price::Of(product.GemDesignCost, product.DesignCost);
    return price.Amount * (price.IsGems ? CoinsPerGem : 1);
}

// Zero without an unlock record, which puts the product behind those with a positive time once the
// value is negated.
std::int64_t LastOrderTime(UserDataService& data, const DB::Product& product)
{
    const auto unlock = data.getUserUnlockItemByUnlockId(product);
    return unlock ? unlock->OrderDecorateLastUpdateGameTime->Ticks() : 0;
}

std::int64_t FirstRackTime(UserDataService& data, const DB::Product& product)
{
    const auto record = data.GetUserAsset(product.ProductId);
    // Scaled before the fraction is cut off, so times that differ by thousandths still sort apart:
    // 1.234 becomes 1234.
    return record ? Truncate<std::int64_t>(record->FirstRackTime.Get() * 1000.0) : 0;
}

// Levels not yet reached follow the reached ones and ascend in both directions. For a player at
// level 10, the descending order runs 9, 8, 11, 12, from the parts (0, -9), (0, -8), (1, 11) and
// (1, 12). Within a level, designed products come first, then those without a quest, then those
// that are no mystery.
SortKey LevelKey(UserDataService& data, const DB::Product& product, const Standing& standing, bool isDescending)
{
    const bool isAbove = product.UnlockLevel > data.UserData()->UserLevel;
    return {0,
            isAbove,
            isDescending && !isAbove ? -product.UnlockLevel : product.UnlockLevel,
            !IsDesigned(data, product, standing.IsOwned),
            product.UnlockQuestId > 0,
            standing.IsMystery,
            product.ProductId};
}

// Designed products lead in both directions, since that part is never negated. Most descending
// orders negate the id too, which reverses ties; an order without a case gets an all-zero key and
// keeps the order of the input.
SortKey AvailableKey(UserDataService& data, const DB::Product& product, bool isOwned, AssetSortOrder order)
{
    using enum AssetSortOrder;
    const bool isNew = !IsDesigned(data, product, isOwned);
    const int id = product.ProductId;
    switch (order) {
    case TimeAscending: return {0, isNew, product.OrderTime, id};
    case TimeDescending: return {0, isNew, -product.OrderTime, -id};
    case CostAscending: return {0, isNew, PriceValue(product, !isNew), id};
    case CostDescending: return {0, isNew, -PriceValue(product, !isNew), -id};
    case NewAscending:
    case AllAccending: return {0, isNew, product.UnlockLevel, id};
    case NewDescending: return {0, isNew, -product.UnlockLevel, -id};
    case NewStockedDescending: return {0, isNew, -FirstRackTime(data, product), -id};
    case RecentDescending: return {0, isNew, -LastOrderTime(data, product), product.UnlockLevel, -id};
    default: return {};
    }
}

/// Whether it is a mystery is asked only when the listing or the caller needs it.
Standing StandingOf(UserDataService& data, const DB::Product& product, bool isOwned, bool withMystery)
{
    // Remembers the answer, so that one call looks it up at most once.
    std::optional<bool> mystery;
    const auto isMystery = [&] {
        if (!mystery)
            mystery = ProductFacts::IsMystery(product);
        return *mystery;
    };
    const auto standing = [&](ProductListing listing) {
        return Standing{listing, withMystery && isMystery(), isOwned};
    };
    // Ownership comes before every other test: an owned product stays available even if it is
    // hidden, bound to a date or above the player's level.
    if (isOwned)
        return standing(ProductListing::Available);
    if (product.DailyLimitedDate != DateTime())
        return standing(ProductListing::Unlisted);

    const bool isLevelReached = data.UserData()->UserLevel >= product.UnlockLevel;
    const bool isQuestHeld = product.UnlockQuestId > 0;
    // Asked last, and only for a hidden product whose level is reached and that no quest holds.
    const auto isInEvent = [&] {
        return product.QuestEventId > 0 &&
               GameController::Instance()->QuestService()->IsQuestEventAvaliable(product.QuestEventId);
    };
    if (isLevelReached && !isQuestHeld && (!product.IsHidden || isInEvent()))
        return standing(ProductListing::Available);
    if (isMystery())
        return standing(ProductListing::Mystery);
    // A hidden product is listed as locked only if a quest can bring it; a running event does not
    // help while the level is too low.
    return standing(product.IsHidden && !isQuestHeld ? ProductListing::Unlisted : ProductListing::Locked);
}

/// None for a product that is not listed.
std::optional<SortKey> KeyOfProduct(UserDataService& data, const OwnedProducts& owned, const DB::Product& product,
                                    AssetSortOrder order)
{
    const bool isByLevel = order == AssetSortOrder::LevelAscending || order == AssetSortOrder::LevelDescending;
    const Standing standing = StandingOf(data, product, owned.Has(product), isByLevel);
    const ProductListing listing = standing.Listing;
    if (listing == ProductListing::Unlisted || (listing == ProductListing::Mystery && !isByLevel))
        return std::nullopt;
    // The orders by level put mysteries at the end and let locked products fall through to
    // LevelKey, among the rest. The other orders have dropped mysteries above and put the locked
    // ones at the end, by level and then id.
    if (listing == (isByLevel ? ProductListing::Mystery : ProductListing::Locked))
        return SortKey{1, product.UnlockLevel, product.ProductId};
    return isByLevel ? LevelKey(data, product, standing, order == AssetSortOrder::LevelDescending)
                     : AvailableKey(data, product, standing.IsOwned, order);
}

}

ProductListing ListingOf(const DB::Product& product)
{
    const auto data = UserDataService::Instance();
    return StandingOf(*data, product, data->HasUserUnlockItem(product), false).Listing;
}

// The pointers must not be null. Unlisted products are left out, so the result may be shorter than
// the input.
std::vector<Ptr<DB::Product>> SortProducts(const std::vector<Ptr<DB::Product>>& products, AssetSortOrder order)
{
    const auto data = UserDataService::Instance();
    const OwnedProducts owned(*data);
    std::vector<Keyed> keys;
    keys.reserve(products.size());
    for (std::size_t position = 0; position < products.size(); ++position) {
        if (const auto key = KeyOfProduct(*data, owned, *products[position], order))
            keys.push_back({*key, static_cast<std::uint32_t>(position)});
    }
    std::sort(keys.begin(), keys.end(), Before);
    std::vector<Ptr<DB::Product>> sorted;
    sorted.reserve(keys.size());
    for (const Keyed& key : keys)
        sorted.push_back(products[key.Position]);
    return sorted;
}
