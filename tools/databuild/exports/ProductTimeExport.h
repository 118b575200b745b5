#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"

#include <vector>

namespace Korrin::CSVImporters {

/// A sheet for the designers: how long each product takes to sell out, at the normal pace and with the sell-faster
/// boost, the running game's where there is one. Throws for a product that never sells.
std::string ProductTimeExport(const std::vector<Ptr<DB::Product>>& products);

}
