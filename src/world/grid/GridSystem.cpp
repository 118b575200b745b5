// TODO: not built yet
#include "world/grid/GridSystem.h"

namespace Vessa::Simulation {

// Without the grid no boutique has one on show.

Handle<GridSystem> GridSystem::Instance()
{
    return {};
}

void GridSystem::ClearInstance() {}

void GridSystem::OnCreate() {}

void GridSystem::OnEnable() {}

void GridSystem::OnDestroy() {}

}
