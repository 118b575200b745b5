#pragma once

#include "world/grid/GridSystem.h"
#include "world/grid/TileTypeMask.h"

class TileBrush;
class TileMatrix;

namespace Vessa::Simulation {

/// A grid that keeps a count for each square in tile matrices, one to a layer: row x, column z. The brush of a count
/// gives the square its look. What lies outside a matrix is occupied and cannot be changed.
class BasicGridSystem : public GridSystem {
public:
    using Brushes = std::vector<Handle<TileBrush>>;

    /// The scene's grid when it is one of these (the boutique's is).
    static Handle<BasicGridSystem> Instance() { return GridSystem::Instance().As<BasicGridSystem>(); }

    Handle<TileMatrix> OccupiedMatrix;
    Brushes OccupiedBrushes;
    /// The kinds of floor: the name of the brush painted on a square is its tile type, as an index of the names.
    Handle<TileMatrix> TileTypeMatrix;
    std::vector<std::string> TileTypeNames;

    /// Empty for a layer that does not exist.
    virtual Handle<TileMatrix> GetOccupiedMatrix(int layer) const { return layer == 0 ? OccupiedMatrix : nullptr; }
    /// Empty for a layer that does not exist.
    virtual const Brushes& GetOccupiedBrushes(int layer) const;

    int GetCount(int x, int z, int layer) const;
    /// Each addition needs a subtraction with the very same arguments.
    void AddOccupied(Vector3 position, Vector3 scale, int layer, int weight);
    void SubtractOccupied(Vector3 position, Vector3 scale, int layer, int weight)
    {
        AddOccupied(position, scale, layer, -weight);
    }
    /// One square; nothing happens outside the layer's matrix.
    void AddOccupied(int x, int z, int layer, int weight);
    void SubtractOccupied(int x, int z, int layer, int weight) { AddOccupied(x, z, layer, -weight); }

    using GridSystem::IsOccupied;
    /// A square is occupied by a tile that carries anything; one without a tile is free.
    bool IsOccupied(int x, int z, int layer = 0) const override;
    using GridSystem::SetOccupied;
    /// A type with a brush paints it, or erases the square; any other is kept in the index of a plain tile, which is
    /// only marked empty or not.
    void SetOccupied(int x, int z, int layer, bool isOccupied, int occupiedType) override;
    using GridSystem::SetShowOccupied;
    void SetShowOccupied(bool value, const std::vector<int>& occupiedLayersToShow) override;
    void BeginOccupiedBulkEdit() override;
    void EndOccupiedBulkEdit() override;

    /// -1 for a square without a kind of floor, which every mask allows.
    virtual int GetTileType(int x, int z) const;
    /// The kinds come from the scene: this changes nothing.
    virtual void SetTileType(int /*x*/, int /*z*/, int /*tileType*/) {}
    virtual bool CanOccupy(int x, int z, TileTypeMask tileTypeMask) const;
    /// When one square of the footprint allows it.
    virtual bool CanOccupy(Vector3 position, Vector3 scale, TileTypeMask tileTypeMask) const;
    /// Whether the kinds of floor are drawn. Setting the value it has already does nothing.
    bool ShowTileType() const { return _showTileType; }
    void SetShowTileTypeProperty(bool value);
    virtual void SetShowTileType(bool value);

protected:
    void OnEnable() override;
    virtual bool IsSolid(int /*layer*/, int count) const { return count > 0; }
    void SetCount(int x, int z, int layer, int count);

private:
    bool _showTileType = false;
};

}
