// TODO: not built yet
#include "world/grid/BasicGridSystem.h"

namespace Vessa::Simulation {

bool BasicGridSystem::IsOccupied(int /*x*/, int /*z*/, int /*layer*/) const
{
    return false;
}

void BasicGridSystem::ShowOccupied(std::optional<int> /*layer*/) {}

}
