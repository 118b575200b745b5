/*
 * Reads and writes the tiles behind each layer, in two manners. AddOccupied keeps a running count
 * in a tile's index through GetCount and SetCount, while SetOccupied marks a square with a type.
 * Both find their matrix and brushes through virtual lookups, so a derived grid adds layers by
 * overriding those. Beside this, a separate matrix tells the kind of floor, which CanOccupy holds
 * against a mask.
 */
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
    // The index is a count only on tiles that SetCount wrote; SetOccupied may keep a type there.
    return tile ? tile->Index : 0;
}

// Weights add up where pieces share a square: 2 and 1 make 3, and taking the 2 away leaves 1.
// Squares outside the matrix are skipped in both directions, so a piece that overhangs the edge
// still balances.
void BasicGridSystem::AddOccupied(Vector3 position, Vector3 scale, int layer, int weight)
{
    if (!GetOccupiedMatrix(layer))
        return;
    for (const Square square : BreakUpObstacle(position, scale))
        AddOccupied(square.X, square.Z, layer, weight);
}

void BasicGridSystem::AddOccupied(int x, int z, int layer, int weight)
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (matrix && matrix->InBounds(x, z))
        SetCount(x, z, layer, GetCount(x, z, layer) + weight);
}

const BasicGridSystem::Brushes& BasicGridSystem::GetOccupiedBrushes(int layer) const
{
    static const Brushes none;
    return layer == 0 ? OccupiedBrushes : none;
}

bool BasicGridSystem::IsOccupied(int x, int z, int layer) const
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix || !matrix->InBounds(x, z))
        return true;
    const std::optional<Tile> tile = matrix->GetTile(x, z);
    return tile && !tile->IsEmpty();
}

void BasicGridSystem::SetOccupied(int x, int z, int layer, bool isOccupied, int occupiedType)
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix || !matrix->InBounds(x, z))
        return;
    const Brushes& brushes = GetOccupiedBrushes(layer);
    if (occupiedType >= 0 && size_t(occupiedType) < brushes.size() && brushes[size_t(occupiedType)]) {
        // With a brush, freeing the square removes its tile. Without one, the line at the end
        // writes an empty tile that still carries the type in its index.
        if (isOccupied)
            brushes[size_t(occupiedType)]->Paint(*matrix, x, z);
        else
            matrix->EraseTile(x, z);
        return;
    }
    matrix->SetTile(x, z, {.NotEmpty = isOccupied, .Index = occupiedType});
}

void BasicGridSystem::SetShowOccupied(bool value, const std::vector<int>& occupiedLayersToShow)
{
    // Layers missing from the list are switched off, not left as they were, and `value` false
    // hides every layer.
    for (int each = 0; each < MaxLayers; ++each)
        if (const auto matrix = GetOccupiedMatrix(each))
            matrix->GetObject()->SetActive(value &&
                                           std::ranges::find(occupiedLayersToShow, each) != occupiedLayersToShow.end());
}

void BasicGridSystem::BeginOccupiedBulkEdit()
{
    // The check makes a second begin do nothing, so edits do not nest: the first end closes the
    // edit, however many begins came before. Only the matrix of layer 0 is covered.
    if (OccupiedMatrix && !OccupiedMatrix->IsInBulkEdit())
        OccupiedMatrix->BeginBulkEdit();
}

void BasicGridSystem::EndOccupiedBulkEdit()
{
    if (OccupiedMatrix && OccupiedMatrix->IsInBulkEdit())
        OccupiedMatrix->EndBulkEdit();
}

int BasicGridSystem::GetTileType(int x, int z) const
{
    if (!TileTypeMatrix || !TileTypeMatrix->InBounds(x, z))
        return -1;
    const std::optional<Tile> tile = TileTypeMatrix->GetTile(x, z);
    if (!tile || !tile->Brush)
        return -1;
    // The type is the place of the brush's name in the list, the first one if a name occurs twice.
    // A brush whose name is not listed counts as no kind of floor.
    const auto found = std::ranges::find(TileTypeNames, tile->Brush->Name());
    return found == TileTypeNames.end() ? -1 : static_cast<int>(found - TileTypeNames.begin());
}

bool BasicGridSystem::CanOccupy(int x, int z, TileTypeMask tileTypeMask) const
{
    const int tileType = GetTileType(x, z);
    // Bit n of the mask allows type n: a mask of 5 allows 0 and 2 but not 1. The test for -1 must
    // come first, because a shift by a negative amount is undefined. Types wrap at 32, so 33
    // shares its bit with 1.
    return tileType == -1 || (static_cast<unsigned>(tileTypeMask.value) >> (tileType % 32) & 1u) != 0;
}

bool BasicGridSystem::CanOccupy(Vector3 position, Vector3 scale, TileTypeMask tileTypeMask) const
{
    // Squares beyond the floor matrix have type -1 and are allowed, so a footprint that reaches
    // past it passes on those alone.
    return std::ranges::any_of(BreakUpObstacle(position, scale),
                               [&](Square square) { return CanOccupy(square.X, square.Z, tileTypeMask); });
}

void BasicGridSystem::SetShowTileTypeProperty(bool value)
{
    if (value == _showTileType)
        return;
    _showTileType = value;
    SetShowTileType(value);
}

void BasicGridSystem::SetShowTileType(bool value)
{
    if (TileTypeMatrix)
        TileTypeMatrix->GetObject()->SetActive(value);
}

void BasicGridSystem::OnEnable()
{
    GridSystem::OnEnable();
    // Calls the method and not the property, which would return early as its value is false from
    // the start and leave the matrix visible.
    SetShowTileType(false);
}

void BasicGridSystem::SetCount(int x, int z, int layer, int count)
{
    const auto matrix = GetOccupiedMatrix(layer);
    if (!matrix || !matrix->InBounds(x, z))
        return;
    // The brush of a count gives only its look: whether it blocks is the grid's rule, also past the end of the list.
    const Brushes& brushes = GetOccupiedBrushes(layer);
    const Handle<TileBrush> brush = count >= 0 && size_t(count) < brushes.size() ? brushes[count] : nullptr;
    // The whole tile is replaced, and whether it blocks is worked out now and stored with it. A
    // change in what IsSolid answers therefore shows only on squares that are written again.
    matrix->SetTile(x, z, {.NotEmpty = true, .Solid = IsSolid(layer, count), .Index = count, .Brush = brush});
}

}

DESCRIBE(Vessa::Simulation::BasicGridSystem)
{
    Base<Vessa::Simulation::GridSystem>();
    FIELDS(OccupiedMatrix, OccupiedBrushes, TileTypeMatrix, TileTypeNames);
}
