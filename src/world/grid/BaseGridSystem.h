#pragma once

#include "world/grid/BasicGridSystem.h"

#include <map>

class BoxCollider;
class OccupiedBrushSettings;

/// The boutique's grid, with its origin at the world's and squares of one unit. Furniture counts itself into its
/// layers, and characters queue for its squares.
class BaseGridSystem : public Vessa::Simulation::BasicGridSystem {
public:
    using Character = Handle<SceneObject>;

    static constexpr int OccupiedLayer = 0;
    static constexpr int RugLayer = 1;
    static constexpr int DecorationLayer = 2;
    static constexpr int ContainerLayer = 3;
    static constexpr int WallDecorationLayer = 4;
    static constexpr int PersonLayer = 11;

    /// The weights of a piece that is being edited, of one that is placed, and of a podium's top.
    static constexpr int Free = 1;
    static constexpr int Registered = 2;
    static constexpr int PodiumModifier = 4;

    /// Empty while no boutique is loaded.
    static Handle<BaseGridSystem> Instance();
    static void SetInstance(Handle<BaseGridSystem> grid) { GridSystem::SetInstance(std::move(grid)); }
    /// The piece being edited does not block itself, and a free podium top blocks nothing that can stand on it.
    static bool IsSolidCount(int layer, int count);

    /// Copies `OccupiedMatrix` for the other layers, takes the brushes and empties all. Call it before adding
    /// furniture.
    void SetUpLayers(const OccupiedBrushSettings& brushes);
    Handle<TileMatrix> GetOccupiedMatrix(int layer) const override;
    const Brushes& GetOccupiedBrushes(int layer) const override;
    using BasicGridSystem::IsOccupied;
    /// By the solid flag that the brush of the square's count gives it: a count is kept on every square.
    bool IsOccupied(int x, int z, int layer = 0) const override;
    Handle<BoxCollider> Collider() const;

    /// Gives up the character's square and queues it for this one, higher priorities first. The callback runs when it
    /// comes first, which may be inside the call, and never for a place outside the grid.
    void RequestSquare(Vector3 position, Character ai, int priority, std::function<void()> onSquareAvailable);
    /// Throws for a character that has no square.
    void LeaveSquare(Character ai);
    bool IsOccupyingSquare(const Character& ai) const { return _occupyPositions.contains(ai); }
    /// Inside the grid, with nobody queueing.
    bool IsSquareEmpty(Vector3 position) const;
    Vector3 GetRandomFreePosition() const;

    /// A lock stops nobody from queueing; it tells others not to wait there.
    void LockSquareForWaiting(Vector3 position, Character locker);
    /// Throws unless the character locked its own square.
    void ReleaseSquareForWaiting(const Character& ai);
    bool HasLockedForWaiting(const Character& ai) const;
    bool IsLockedForWaiting(Vector3 position) const;

private:
    using Square = Vessa::Simulation::Square;

    struct AIWrapper {
        Character AI;
        int Priority;
        std::function<void()> OnSquareAvailable;
    };

    struct SquareQueue {
        std::vector<AIWrapper> Requests;
        Character Locker;
        bool IsLocked = false;
        /// Told to the path finder while somebody has the square, so that walkers go round.
        std::optional<Vector3> Standing;
    };

    void OnDestroy() override;
    void NoteStanding(SquareQueue& queue, Vector3 point);

    bool IsSolid(int layer, int count) const override { return IsSolidCount(layer, count); }
    bool Contains(Square square) const;
    void NotifyFirstCharacter(Square square);

    std::map<int, Handle<TileMatrix>> _matrices;
    Brushes _decorationBrushes;
    Brushes _containerBrushes;
    std::unordered_map<Character, Square> _occupyPositions;
    std::map<Square, SquareQueue> _queues;
};
