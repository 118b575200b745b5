#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Material;
class Mesh;
class TileBrush;

struct Tile {
    bool NotEmpty = false;
    bool Solid = false;
    int Index = 0;
    /// Empty for a plain tile, which shows nothing.
    Handle<TileBrush> Brush;
    int QuarterTurns = 0;

    bool IsEmpty() const { return !NotEmpty && !Solid; }
};

struct TilePlace {
    int Row = 0;
    int Column = 0;

    bool operator==(const TilePlace&) const = default;
};

/// Tiles on the floor of its object: rows run along +x and columns along +z from the object's origin. Everything
/// works while the object is inactive, which only hides the looks; a copy of the object has the same tiles.
/// Outside the matrix there are no tiles, and changes are ignored.
class TileMatrix : public Component {
public:
    float TileSize = 1;

    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    /// Keeps the tiles that still fit.
    void Resize(int rows, int columns);
    bool InBounds(int row, int column) const { return row >= 0 && row < _rows && column >= 0 && column < _columns; }

    std::optional<Tile> GetTile(int row, int column) const;
    bool IsSolid(int row, int column) const;
    void SetTile(int row, int column, Tile tile) { Store(row, column, std::move(tile)); }
    void EraseTile(int row, int column) { Store(row, column, std::nullopt); }
    void EraseAll();

    /// The looks stay as they are until the edit ends.
    void BeginBulkEdit() { _inBulkEdit = true; }
    void EndBulkEdit() { _inBulkEdit = false; }
    bool IsInBulkEdit() const { return _inBulkEdit; }
    /// Call it after changing the look of a brush that has painted already.
    void RefreshLooks() { _looksAreStale = true; }

    /// Always one inside the matrix.
    TilePlace ClosestTile(Vector3 worldPoint) const;
    Vector3 TileCentre(int row, int column) const;

private:
    void OnLateFrame() override;
    void OnCopied(const Component& source, const CopyMap& map) override;
    void Release() override;
    void Store(int row, int column, std::optional<Tile> tile);
    void RebuildLooks();
    Handle<Material> MaterialFor(const TileBrush& brush);

    int _rows = 0;
    int _columns = 0;
    std::vector<std::optional<Tile>> _tiles;
    bool _inBulkEdit = false;
    bool _looksAreStale = false;
    Handle<Mesh> _mesh;
    Handle<Material> _plainMaterial;
};
