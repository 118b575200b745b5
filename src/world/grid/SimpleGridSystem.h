#pragma once

#include "world/grid/GridSystem.h"

namespace Vessa::Simulation {

/// A grid that keeps one flag for each square and layer in memory. What lies outside it is occupied and cannot be
/// changed.
class SimpleGridSystem : public GridSystem {
public:
    int MaxX = 0;
    int MaxZ = 0;

    /// The scene's grid when it is one of these.
    static Handle<SimpleGridSystem> Instance() { return GridSystem::Instance().As<SimpleGridSystem>(); }

    bool InBounds(int x, int z) const { return x >= 0 && x < MaxX && z >= 0 && z < MaxZ; }
    using GridSystem::IsOccupied;
    bool IsOccupied(int x, int z, int layer = 0) const override;
    using GridSystem::SetOccupied;
    /// The type is not kept.
    void SetOccupied(int x, int z, int layer, bool isOccupied, int occupiedType) override;

protected:
    void OnCreate() override;

private:
    size_t Index(int x, int z, int layer) const
    {
        return size_t(z) + size_t(MaxZ) * (size_t(x) + size_t(layer) * size_t(MaxX));
    }

    std::vector<bool> _occupiedMatrix;
};

}
