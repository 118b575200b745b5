/*
 * Translates unlock kinds to and from table names, with the enum's value as index into one array.
 */
#include "data/UnlockType.h"

#include "runtime/Collections.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 9> Names{"none",       "item", "prop",     "furniture", "wallpaper",
                                                "floor_tile", "pose", "occasion", "expression"};

}

std::string UnlockTypeName(UnlockTypeEnum type)
{
    // A negative value turns into a huge index, so it too gives "none".
    const auto index = static_cast<size_t>(type);
    return std::string(Names.at(index < Names.size() ? index : 0));
}

UnlockTypeEnum UnlockTypeOf(std::string_view name)
{
    return static_cast<UnlockTypeEnum>(std::max(IndexOf(Names, name), 0));
}
