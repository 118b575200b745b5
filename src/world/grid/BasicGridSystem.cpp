#include "world/grid/BasicGridSystem.h"

#include "engine/scene/SceneObject.h"
#include "kits/grids/TileBrush.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Simulation {

int BasicGridSystem::GetCount(int x, int z, int layer) const
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix)
        return 0;
    const std::optional<Tile> tile = matrix->GetTile(x, z);
    return tile ? tile->Index : 0;
}

void BasicGridSystem::AddOccupied(Vector3 position, Vector3 scale, int layer, int weight)
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix)
        return;
    for (const Square square : BreakUpObstacle(position, scale))
        if (matrix->InBounds(square.X, square.Z))
            SetCount(square.X, square.Z, layer, GetCount(square.X, square.Z, layer) + weight);
}

bool BasicGridSystem::IsOccupied(int x, int z, int layer) const
{
    const auto matrix = GetOccupiedMatrix(layer);
    return !matrix || !matrix->InBounds(x, z) || matrix->IsSolid(x, z);
}

void BasicGridSystem::ShowOccupied(std::optional<int> layer)
{
    for (int each = 0; each < MaxLayers; ++each)
        if (const auto matrix = GetOccupiedMatrix(each))
            matrix->GetObject()->SetActive(layer == each);
}

void BasicGridSystem::SetCount(int x, int z, int layer, int count)
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix || !matrix->InBounds(x, z))
        return;
    // The brush of a count gives only its look: whether it blocks is the grid's rule, also past the end of the list.
    const Brushes& brushes = GetOccupiedBrushes(layer);
    const Handle<TileBrush> brush = count >= 0 && size_t(count) < brushes.size() ? brushes[count] : nullptr;
    matrix->SetTile(x, z, {.NotEmpty = true, .Solid = IsSolid(layer, count), .Index = count, .Brush = brush});
}

}

DESCRIBE(Vessa::Simulation::BasicGridSystem)
{
    Base<Vessa::Simulation::GridSystem>();
    FIELDS(OccupiedMatrix, OccupiedBrushes);
}
