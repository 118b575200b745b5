/*
 * Translates between tile types and names by their position in the current grid's TileTypeNames.
 */
#include "world/grid/TileTypeMask.h"

#include "world/grid/BasicGridSystem.h"

#include <algorithm>

namespace Vessa::Simulation {

namespace {

const std::vector<std::string>& Names()
{
    // Static, because the returned reference must outlive the call. Without a grid, every index
    // throws and every name gives -1.
    static const std::vector<std::string> none;
    const auto grid = BasicGridSystem::Instance();
    return grid ? grid->TileTypeNames : none;
}

}

std::string TileTypeMask::TileTypeToName(int tileType)
{
    return Names().at(static_cast<size_t>(tileType));
}

int TileTypeMask::NameToTileType(const std::string& name)
{
    const auto& names = Names();
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}
