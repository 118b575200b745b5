/*
 * Lists the wall sections below the component so that each wall's number is its position in the
 * list.
 */
#include "world/shop/BoutiqueIndexer.h"

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <map>

void BoutiqueIndexer::MapWalls()
{
    std::map<int, Handle<Wall>> byIndex;
    for (const auto& wall : GetComponentsInChildren<Wall>(true)) {
        if (!byIndex.emplace(wall->WallIndex, wall).second)
            throw StateError("Two walls are numbered {}", wall->WallIndex);
    }
    Log::Info("{} Walls Found...", byIndex.size());
    std::vector<Handle<Wall>> walls(byIndex.size());
    for (const auto& [index, wall] : byIndex) {
        // Numbers must run from 0 without a gap: walls 0, 1 and 3 make a size of 3, so 3 is
        // refused.
        if (index < 0 || size_t(index) >= walls.size())
            throw StateError("The walls' numbers leave a gap before {}", index);
        walls[size_t(index)] = wall;
    }
    // Assigned last, so a throw leaves the former list in place.
    Walls = std::move(walls);
}

DESCRIBE(Wall)
{
    Base<Component>();
    FIELDS(WallIndex);
}

DESCRIBE(BoutiqueIndexer)
{
    Base<Component>();
    FIELDS(Walls);
}
