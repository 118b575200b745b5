/*
 * Makes brushes on templates and writes their tiles into a matrix, each with a copy of the index
 * and solid flag but only a handle to the brush for its look.
 */
#include "kits/grids/TileBrush.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/TileMatrix.h"
#include "runtime/reflection/Describe.h"

Handle<TileBrush> TileBrush::Create(std::string name, int index, bool isSolid)
{
    const auto brush = SceneObject::CreateTemplate(std::move(name))->AddComponent<TileBrush>();
    brush->Index = index;
    brush->IsSolid = isSolid;
    return brush;
}

void TileBrush::Paint(TileMatrix& matrix, int row, int column, int quarterTurns)
{
    // The mask keeps the turns within 0 to 3: 5 becomes 1 and -1 becomes 3.
    matrix.SetTile(
        row, column,
        {.NotEmpty = true, .Solid = IsSolid, .Index = Index, .Brush = this, .QuarterTurns = quarterTurns & 3});
}

DESCRIBE(TileBrush)
{
    Base<Component>();
    FIELDS(Index, IsSolid, Look, Tint);
}
