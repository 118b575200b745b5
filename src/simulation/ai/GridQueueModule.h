#pragma once

#include "engine/scene/SceneObject.h"

/// One character's hold on the squares of the boutique's grid. Without a grid it holds nothing, and every square is
/// off the grid.
class GridQueueModule : public Object {
public:
    explicit GridQueueModule(Handle<SceneObject> ai) : _ai(std::move(ai)) {}

    /// The callback runs when the character comes first, which may be inside this call.
    void RequestSquare(Vector3 position, int priority, std::function<void()> onSquareAvailable) const;
    void LeaveSquare() const;
    bool IsSquareEmpty(Vector3 position) const;
    bool IsOccupyingSquare() const;
    void LockSquareForWaiting(Vector3 position, Handle<SceneObject> locker) const;
    void ReleaseSquareForWaiting() const;
    bool IsLockedForWaiting(Vector3 position) const;
    bool HasLockedForWaiting() const;
    Vector3 GetRandomFreePosition() const;
    /// Gives back the lock and the square, whichever it holds.
    void Deoccupy() const;

private:
    Handle<SceneObject> _ai;
};
