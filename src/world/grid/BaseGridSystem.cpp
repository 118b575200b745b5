// TODO: not built yet
#include "world/grid/BaseGridSystem.h"

#include "world/grid/OccupiedBrushSettings.h"

Handle<BaseGridSystem> BaseGridSystem::Instance()
{
    return {};
}

void BaseGridSystem::SetUpLayers(const OccupiedBrushSettings& /*brushes*/) {}

Handle<TileMatrix> BaseGridSystem::GetOccupiedMatrix(int layer) const
{
    return BasicGridSystem::GetOccupiedMatrix(layer);
}

const BaseGridSystem::Brushes& BaseGridSystem::GetOccupiedBrushes(int layer) const
{
    return BasicGridSystem::GetOccupiedBrushes(layer);
}

Vector3 BaseGridSystem::GetRandomFreePosition() const
{
    return {};
}

bool BaseGridSystem::IsSolidCount(int /*layer*/, int count)
{
    return count > 0;
}
