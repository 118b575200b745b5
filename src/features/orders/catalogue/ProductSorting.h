#pragma once

#include "data/Rows.h"
#include "player/SortParm.h"
#include "runtime/Ptr.h"

/// The products that the catalogue lists, in order: those on offer, and then those still locked. Mystery products that
/// the player lacks show only in the two orders by level, which also merge the locked ones in.
std::vector<Ptr<DB::Product>> SortProducts(const std::vector<Ptr<DB::Product>>& products, AssetSortOrder order);

/// Whether the player can have it now, or later, or must not see it.
enum class ProductListing { Available, Locked, Mystery, Unlisted };
ProductListing ListingOf(const DB::Product& product);
