/*
 * Keeps tiles row by row in one vector and draws them as a single mesh. Changes to the tiles only
 * mark the looks as stale; OnLateFrame then rebuilds the whole mesh, once for however many
 * changes, and not during a bulk edit. The rebuild reads material and tint from the brushes, so
 * painted tiles follow a changed brush at the next rebuild.
 */
#include "kits/grids/TileMatrix.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/CopyMap.h"
#include "engine/scene/SceneObject.h"
#include "kits/grids/TileBrush.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace {

void AddSquare(MeshData& mesh, size_t subMesh, Vector2 origin, float size, const Tile& tile)
{
    static constexpr Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The indices count from the corners already in the mesh, so they must go in before this
    // square's own: a second square gets 4, 5, 6, 4, 6, 7.
    for (const int corner : {0, 1, 2, 0, 2, 3})
        mesh.SubMeshes.at(subMesh).push_back(static_cast<int>(mesh.Positions.size()) + corner);
    for (int corner = 0; corner < 4; ++corner) {
        const Vector2 point = (origin + corners[corner]) * size;
        mesh.Positions.push_back({point.X, 0, point.Y});
        mesh.Normals.push_back(Vector3::Up);
        // Turning shifts which corner of the texture each corner gets: with one turn, corner 0
        // takes that of corner 3.
        mesh.Uv.push_back(corners[(corner - tile.QuarterTurns) & 3]);
        mesh.Colors.push_back(tile.Brush->Tint.value_or(Color::White));
    }
}

}

void TileMatrix::Resize(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        throw ArgumentError("A tile matrix cannot be {} x {}", rows, columns);
    std::vector<std::optional<Tile>> tiles;
    // GetTile still goes by the old size here, so the members may change only after the loop;
    // places that are new come out empty.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            tiles.push_back(GetTile(row, column));
    _tiles = std::move(tiles);
    _rows = rows;
    _columns = columns;
    RefreshLooks();
}

std::optional<Tile> TileMatrix::GetTile(int row, int column) const
{
    return InBounds(row, column) ? _tiles[row * _columns + column] : std::nullopt;
}

bool TileMatrix::IsSolid(int row, int column) const
{
    return GetTile(row, column).value_or(Tile()).Solid;
}

void TileMatrix::EraseAll()
{
    std::ranges::fill(_tiles, std::nullopt);
    RefreshLooks();
}

TilePlace TileMatrix::ClosestTile(Vector3 worldPoint) const
{
    const Vector3 local = GetTransform()->InverseTransformPoint(worldPoint) / TileSize;
    return {Math::Clamp(RoundDown(local.X), 0, _rows - 1), Math::Clamp(RoundDown(local.Z), 0, _columns - 1)};
}

Vector3 TileMatrix::TileCentre(int row, int column) const
{
    return GetTransform()->TransformPoint(Vector3{float(row) + 0.5f, 0, float(column) + 0.5f} * TileSize);
}

void TileMatrix::OnLateFrame()
{
    // The order matters: during a bulk edit the flag is not cleared, so the rebuild follows once
    // the edit has ended.
    if (!_inBulkEdit && std::exchange(_looksAreStale, false))
        RebuildLooks();
}

void TileMatrix::OnCopied(const Component& source, const CopyMap& map)
{
    _tiles = static_cast<const TileMatrix&>(source)._tiles;
    for (std::optional<Tile>& tile : _tiles)
        if (tile)
            tile->Brush = map(tile->Brush);
    RefreshLooks();
}

void TileMatrix::Release()
{
    // Only what the matrix made itself; the materials of brushes are not its own.
    DestroyNow(_mesh);
    DestroyNow(_plainMaterial);
}

void TileMatrix::Store(int row, int column, std::optional<Tile> tile)
{
    if (!InBounds(row, column))
        return;
    _tiles[row * _columns + column] = std::move(tile);
    RefreshLooks();
}

void TileMatrix::RebuildLooks()
{
    MeshData squares;
    std::vector<Handle<Material>> materials;
    for (int place = 0; place < _rows * _columns; ++place) {
        const std::optional<Tile>& tile = _tiles[place];
        const Handle<Material> material = tile && tile->Brush ? MaterialFor(*tile->Brush) : nullptr;
        if (!material)
            continue;
        // Sub-mesh and material share an index, so a material not found, whose index equals the
        // size, adds one of each.
        const size_t subMesh = std::ranges::find(materials, material) - materials.begin();
        if (subMesh == materials.size()) {
            materials.push_back(material);
            squares.SubMeshes.emplace_back();
        }
        AddSquare(squares, subMesh, {float(place / _columns), float(place % _columns)}, TileSize, *tile);
    }
    DestroyNow(_mesh);
    _mesh = materials.empty() ? nullptr : NewThing<Mesh>(std::move(squares));
    GetOrAddComponent<MeshFilter>()->SharedMesh = _mesh;
    GetOrAddComponent<MeshRenderer>()->SharedMaterials = std::move(materials);
}

Handle<Material> TileMatrix::MaterialFor(const TileBrush& brush)
{
    if (brush.Look || !brush.Tint)
        return brush.Look;
    // The tint is in the colours of the vertices, so brushes with only a tint can share one
    // material and sub-mesh.
    if (!_plainMaterial)
        _plainMaterial = NewThing<Material>("Unlit/Transparent Colored");
    return _plainMaterial;
}

DESCRIBE(TileMatrix)
{
    Base<Component>();
    FIELDS(TileSize);
    Accessor("Rows", &Type::Rows, [](TileMatrix& matrix, int rows) { matrix.Resize(rows, matrix.Columns()); });
    Accessor("Columns", &Type::Columns, [](TileMatrix& matrix, int columns) { matrix.Resize(matrix.Rows(), columns); });
}
