/*
 * Stores occupancy as one flat array of flags, sized in OnCreate from MaxX, MaxZ and MaxLayers.
 */
#include "world/grid/SimpleGridSystem.h"

#include "runtime/reflection/Describe.h"

namespace Vessa::Simulation {

bool SimpleGridSystem::IsOccupied(int x, int z, int layer) const
{
    // The bounds test must come first: Index(MaxX, z, 0) equals Index(0, z, 1), which is a flag of
    // another layer.
    return !InBounds(x, z) || _occupiedMatrix.at(Index(x, z, layer));
}

void SimpleGridSystem::SetOccupied(int x, int z, int layer, bool isOccupied, int /*occupiedType*/)
{
    if (InBounds(x, z))
        _occupiedMatrix.at(Index(x, z, layer)) = isOccupied;
}

void SimpleGridSystem::OnCreate()
{
    GridSystem::OnCreate();
    // Negative sizes count as 0, since size_t would make them huge.
    if (_occupiedMatrix.empty())
        _occupiedMatrix.assign(size_t(std::max(MaxX, 0)) * size_t(std::max(MaxZ, 0)) * MaxLayers, false);
}

}

DESCRIBE(Vessa::Simulation::SimpleGridSystem)
{
    Base<Vessa::Simulation::GridSystem>();
    FIELDS(MaxX, MaxZ);
}
