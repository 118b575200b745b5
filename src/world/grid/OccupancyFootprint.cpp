/*
 * Works out which weights a piece adds to which layers, and applies them to the grid. Of and
 * OfProduct only build the value; Write adds it and Erase subtracts it, so both need the same
 * footprint for the squares to return to their former counts.
 */
#include "world/grid/OccupancyFootprint.h"

#include "world/grid/BaseGridSystem.h"

OccupancyFootprint OccupancyFootprint::Of(int occupiedLayer, bool hasPodium, bool isPodium, int weight,
                                          Vector3 position, Vector3 scale)
{
    using Grid = BaseGridSystem;
    OccupancyFootprint footprint{position, scale, {}};
    if (occupiedLayer == Grid::RugLayer) {
        footprint.LayerWeights = {{Grid::RugLayer, weight}};
    } else if (occupiedLayer == Grid::WallDecorationLayer) {
        footprint.LayerWeights = {{Grid::WallDecorationLayer, weight}};
    } else {
        // isPodium counts only together with hasPodium: the container layer then takes the weight
        // plus PodiumModifier, against the modifier alone when isPodium is false. With hasPodium
        // the decoration layer takes the modifier in place of the weight either way.
        footprint.LayerWeights = {
            {Grid::OccupiedLayer, weight},
            {Grid::DecorationLayer, hasPodium ? Grid::PodiumModifier : weight},
            {Grid::ContainerLayer, !hasPodium ? weight
                                   : isPodium ? weight + Grid::PodiumModifier
                                              : Grid::PodiumModifier},
        };
    }
    return footprint;
}

OccupancyFootprint OccupancyFootprint::OfProduct(Vector3 position, Vector3 scale)
{
    using Grid = BaseGridSystem;
    return {position,
            scale,
            {{Grid::OccupiedLayer, Grid::Registered},
             {Grid::DecorationLayer, Grid::Registered},
             {Grid::ContainerLayer, Grid::Registered}}};
}

void OccupancyFootprint::Write(Vessa::Simulation::BasicGridSystem& grid) const
{
    for (const auto& [layer, weight] : LayerWeights)
        grid.AddOccupied(Position, Scale, layer, weight);
}

void OccupancyFootprint::Erase(Vessa::Simulation::BasicGridSystem& grid) const
{
    for (const auto& [layer, weight] : LayerWeights)
        grid.SubtractOccupied(Position, Scale, layer, weight);
}
