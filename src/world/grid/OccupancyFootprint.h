#pragma once

#include "engine/math/Vector3.h"

#include <utility>
#include <vector>

namespace Vessa::Simulation {
class BasicGridSystem;
}

/// What one piece of furniture writes into the boutique's grid: its squares, and a weight on each of its layers.
/// Written once and erased once, with the very same values, the counts cannot drift.
struct OccupancyFootprint {
    Vector3 Position, Scale;
    /// Layer and weight, in the order of writing.
    std::vector<std::pair<int, int>> LayerWeights;

    /// A piece of this occupancy layer, at the given weight; `hasPodium` and `isPodium` from its definition.
    static OccupancyFootprint Of(int occupiedLayer, bool hasPodium, bool isPodium, int weight, Vector3 position,
                                 Vector3 scale);
    /// What a product on a podium adds.
    static OccupancyFootprint OfProduct(Vector3 position, Vector3 scale);

    void Write(Vessa::Simulation::BasicGridSystem& grid) const;
    void Erase(Vessa::Simulation::BasicGridSystem& grid) const;
};
