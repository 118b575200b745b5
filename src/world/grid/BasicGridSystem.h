#pragma once

#include "world/grid/GridSystem.h"

class TileBrush;
class TileMatrix;

namespace Vessa::Simulation {

/// A grid that keeps a count for each square in tile matrices, one to a layer: row x, column z. The brush of a count
/// gives the square its look. What lies outside a matrix is occupied and cannot be changed.
class BasicGridSystem : public GridSystem {
public:
    using Brushes = std::vector<Handle<TileBrush>>;

    Handle<TileMatrix> OccupiedMatrix;
    Brushes OccupiedBrushes;

    /// Empty for a layer that does not exist.
    virtual Handle<TileMatrix> GetOccupiedMatrix(int layer) const { return layer == 0 ? OccupiedMatrix : nullptr; }
    virtual const Brushes& GetOccupiedBrushes(int /*layer*/) const { return OccupiedBrushes; }

    int GetCount(int x, int z, int layer) const;
    /// Each addition needs a subtraction with the very same arguments.
    void AddOccupied(Vector3 position, Vector3 scale, int layer, int weight);
    void SubtractOccupied(Vector3 position, Vector3 scale, int layer, int weight)
    {
        AddOccupied(position, scale, layer, -weight);
    }

    using GridSystem::IsOccupied;
    bool IsOccupied(int x, int z, int layer = 0) const override;
    void ShowOccupied(std::optional<int> layer) override;

protected:
    virtual bool IsSolid(int /*layer*/, int count) const { return count > 0; }
    void SetCount(int x, int z, int layer, int count);
};

}
