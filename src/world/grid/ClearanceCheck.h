#pragma once

#include "engine/math/Vector3.h"
#include "world/grid/GridSystem.h"

#include <optional>
#include <set>
#include <vector>

class BaseGridSystem;

/// Judges a place for a new piece that stands on the floor, so that it blocks nobody: it covers no square where
/// somebody stands to use another piece, at least one of the squares where its own users stand is free, each of them
/// that is free can be walked to from the entrance (a piece closes in no floor where its own users would stand), and
/// every such square of the others that could be walked to before still can. Its spots beyond a wall or on another
/// piece go unused, and those on its own squares ask nothing. Walking goes over the
/// squares that are free on the floor layer; a step across a corner needs both squares beside it, so side steps
/// alone decide what can be reached. Take a new one after the floor changes.
class ClearanceCheck {
public:
    using Square = Vessa::Simulation::Square;

    /// `otherSpots` are places in the world; `ownSpots` are offsets from the new piece's centre before it is turned.
    /// Without an entrance nothing is walked: its own spots need only be free.
    ClearanceCheck(const BaseGridSystem& grid, std::optional<Vector3> entrance, const std::vector<Vector3>& otherSpots,
                   std::vector<Vector3> ownSpots);

    /// A footprint as the grid takes it, turned a quarter when `rotated`.
    bool Accepts(Vector3 position, Vector3 scale, bool rotated) const;

    /// Footprints (centre and size, as the grid takes them) that a new display keeps a square away from, so that the
    /// bubbles over neighbouring displays do not crowd one another.
    void KeepApartFrom(std::vector<std::pair<Vector3, Vector3>> footprints);
    bool HasNeighboursToKeepApartFrom() const { return !_apart.empty(); }
    /// Whether the footprint leaves a free square between itself and each of those footprints.
    bool KeepsApart(Vector3 position, Vector3 scale) const;

    /// A counter (centre and size, as the grid takes them) and the place in the world where its shoppers stand to
    /// pay: a new piece keeps a square away from both, and off the squares beyond, where the queue stands.
    void KeepClearOfCounter(Vector3 position, Vector3 scale, Vector3 front);
    bool HasCountersToKeepClearOf() const { return !_counters.empty(); }
    /// Whether the footprint leaves a free square round each counter and the place in front of it, and covers none
    /// of the squares where its queue stands.
    bool KeepsClearOfCounters(Vector3 position, Vector3 scale) const;
    /// How many squares of a queue a new piece leaves free beyond the place where the first shopper pays.
    static constexpr int QueueSquares = 2;

private:
    bool Inside(Square square) const;
    bool IsWalkable(Square square, const std::set<Square>& covered) const;
    std::set<Square> Reachable(const std::set<Square>& covered) const;

    const BaseGridSystem& _grid;
    std::optional<Square> _entrance;
    std::set<Square> _otherSpots;
    std::vector<Vector3> _ownSpots;
    std::set<Square> _reachable;
    std::set<Square> _apart;
    std::set<Square> _counters;
    std::set<Square> _queues;
};
