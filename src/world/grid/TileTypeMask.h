#pragma once

#include <string>

namespace Vessa::Simulation {

/// The kinds of floor a piece may stand on: bit n is tile type n of the tile-matrix grid.
struct TileTypeMask {
    int value = 0;

    constexpr TileTypeMask() = default;
    constexpr TileTypeMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    /// Of the grid on show; an index outside its names throws.
    static std::string TileTypeToName(int tileType);
    /// -1 for a name that is not there.
    static int NameToTileType(const std::string& name);
};

}
