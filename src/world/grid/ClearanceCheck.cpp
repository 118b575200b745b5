/*
 * Judges whether a piece can stand somewhere without cutting people off. The constructor floods
 * the free squares from the entrance and keeps the result as the state before placing; Accepts
 * floods again as if the piece stood there and compares the two. That first result is not
 * refreshed, so a changed grid needs a new check. KeepsApart and KeepsClearOfCounters are separate
 * tests on squares gathered beforehand, and Accepts does not include them.
 */
#include "world/grid/ClearanceCheck.h"

#include "engine/math/Quaternion.h"
#include "world/grid/BaseGridSystem.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

ClearanceCheck::ClearanceCheck(const BaseGridSystem& grid, std::optional<Vector3> entrance,
                               const std::vector<Vector3>& otherSpots, std::vector<Vector3> ownSpots)
    : _grid(grid), _ownSpots(std::move(ownSpots))
{
    if (entrance)
        _entrance = grid.GetSquare(*entrance);
    // These spots are places in the world, while `ownSpots` are offsets from the piece. Spots
    // outside the grid are dropped.
    for (const Vector3 spot : otherSpots)
        if (const Square square = grid.GetSquare(spot); Inside(square))
            _otherSpots.insert(square);
    // Must come after the entrance is set, since the flood starts there.
    _reachable = Reachable({});
}

void ClearanceCheck::KeepApartFrom(std::vector<std::pair<Vector3, Vector3>> footprints)
{
    // Each call replaces the earlier footprints, whereas KeepClearOfCounter adds to what it has.
    _apart.clear();
    for (const auto& [position, scale] : footprints)
        for (const Square square : _grid.BreakUpObstacle(position, scale))
            _apart.insert(square);
}

bool ClearanceCheck::KeepsApart(Vector3 position, Vector3 scale) const
{
    // The footprint grown by a square on every side touches none of them.
    const Vector3 grown{scale.X + 2, scale.Y, scale.Z + 2};
    // A footprint of 1 by 1 is tested as 3 by 3, so a piece that touches only at a corner is too
    // close as well.
    return std::ranges::none_of(_grid.BreakUpObstacle(position, grown),
                                [&](Square square) { return _apart.contains(square); });
}

void ClearanceCheck::KeepClearOfCounter(Vector3 position, Vector3 scale, Vector3 front)
{
    for (const Square square : _grid.BreakUpObstacle(position, scale))
        _counters.insert(square);
    const Square paying = _grid.GetSquare(front);
    _counters.insert(paying);
    // The queue goes on away from the counter, along the side that the shoppers face it from.
    const Square centre = _grid.GetSquare(position);
    const int dx = paying.X - centre.X, dz = paying.Z - centre.Z;
    // A front in the counter's own centre square gives no direction, so no queue is kept free.
    if (dx == 0 && dz == 0)
        return;
    // The longer difference decides the direction, and a tie goes to X. With the centre at (5, 5)
    // and the front at (5, 7), the queue runs from (5, 8) towards higher Z.
    const bool acrossX = std::abs(dx) >= std::abs(dz);
    const int stepX = acrossX ? (dx > 0 ? 1 : -1) : 0, stepZ = acrossX ? 0 : (dz > 0 ? 1 : -1);
    for (int step = 1; step <= QueueSquares; ++step)
        if (const Square square{paying.X + step * stepX, paying.Z + step * stepZ}; Inside(square))
            _queues.insert(square);
}

// Counters and their paying squares need a free square all round. Queue squares must merely stay
// uncovered, so a piece may stand right beside a queue.
bool ClearanceCheck::KeepsClearOfCounters(Vector3 position, Vector3 scale) const
{
    const Vector3 grown{scale.X + 2, scale.Y, scale.Z + 2};
    return std::ranges::none_of(_grid.BreakUpObstacle(position, grown),
                                [&](Square square) { return _counters.contains(square); }) &&
           std::ranges::none_of(_grid.BreakUpObstacle(position, scale),
                                [&](Square square) { return _queues.contains(square); });
}

bool ClearanceCheck::Accepts(Vector3 position, Vector3 scale, bool rotated) const
{
    const auto squares = _grid.BreakUpObstacle(position, scale);
    const std::set<Square> covered(squares.begin(), squares.end());
    if (std::ranges::any_of(covered, [&](Square square) { return _otherSpots.contains(square); }))
        return false;
    // Only the offsets are turned here. The scale is used as given, so it must already be that of
    // the turned piece.
    const Quaternion turn = Quaternion::Euler(0, rotated ? 90.0f : 0.0f, 0);
    // Without an entrance both floods are empty, and the reachability tests here and at the end
    // reject nothing.
    const std::set<Square> reachable = _entrance ? Reachable(covered) : std::set<Square>{};
    // A spot beyond the wall or on another piece is one that nobody uses; one on free floor must not be closed in.
    // A piece whose spots all lie on its own squares is used from wherever one stands beside it.
    bool beside = false, usable = false;
    for (const Vector3 offset : _ownSpots) {
        const Square square = _grid.GetSquare(position + turn * offset);
        if (covered.contains(square))
            continue;
        beside = true;
        if (!IsWalkable(square, covered))
            continue;
        // A single free spot that cannot be reached rejects the piece, even when its other spots
        // are usable.
        if (_entrance && !reachable.contains(square))
            return false;
        usable = true;
    }
    if (beside && !usable)
        return false;
    // A spot that was cut off before the piece came does not count against it; one that was
    // reachable must remain so.
    return std::ranges::all_of(
        _otherSpots, [&](Square square) { return !_reachable.contains(square) || reachable.contains(square); });
}

bool ClearanceCheck::Inside(Square square) const
{
    return square.X >= 0 && square.Z >= 0 && square.X < int(_grid.Size.X) && square.Z < int(_grid.Size.Z);
}

// The covered squares stand in for a piece that is not on the grid yet, so a placement is tried
// without writing to it. Only layer 0 blocks; rugs and decorations do not.
bool ClearanceCheck::IsWalkable(Square square, const std::set<Square>& covered) const
{
    return Inside(square) && !covered.contains(square) &&
           !_grid.IsOccupied(square.X, square.Z, BaseGridSystem::OccupiedLayer);
}

// Spreads breadth first over the four sides, so two squares that meet at a corner are not
// connected by that. If the entrance itself is blocked or covered, nothing is reachable.
std::set<ClearanceCheck::Square> ClearanceCheck::Reachable(const std::set<Square>& covered) const
{
    std::set<Square> reached;
    if (!_entrance || !IsWalkable(*_entrance, covered))
        return reached;
    std::deque<Square> open{*_entrance};
    reached.insert(*_entrance);
    constexpr std::array<std::pair<int, int>, 4> sides{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!open.empty()) {
        const Square at = open.front();
        open.pop_front();
        for (const auto [dx, dz] : sides) {
            const Square next{at.X + dx, at.Z + dz};
            if (!reached.contains(next) && IsWalkable(next, covered)) {
                // Marked when it is queued and not when it is taken out, so no square enters the
                // queue twice.
                reached.insert(next);
                open.push_back(next);
            }
        }
    }
    return reached;
}
