/*
 * Passes one character's requests for squares and waiting locks on to the grid, naming the
 * character's object as the holder.
 */
#include "simulation/ai/GridQueueModule.h"

#include "world/grid/BaseGridSystem.h"

namespace {

// Looked up again on every call, so a module kept across a change of grid uses the current one.
Handle<BaseGridSystem> Grid()
{
    return BaseGridSystem::Instance();
}

}

void GridQueueModule::RequestSquare(Vector3 position, int priority, std::function<void()> onSquareAvailable) const
{
    // Without a grid the callback is dropped and never runs, so a walk that it would start does
    // not begin.
    if (const auto grid = Grid())
        grid->RequestSquare(position, _ai, priority, std::move(onSquareAvailable));
}

void GridQueueModule::LeaveSquare() const
{
    if (const auto grid = Grid())
        grid->LeaveSquare(_ai);
}

bool GridQueueModule::IsSquareEmpty(Vector3 position) const
{
    const auto grid = Grid();
    // False without a grid, so a search that accepts only empty squares finds none.
    return grid && grid->IsSquareEmpty(position);
}

bool GridQueueModule::IsOccupyingSquare() const
{
    const auto grid = Grid();
    return grid && grid->IsOccupyingSquare(_ai);
}

void GridQueueModule::LockSquareForWaiting(Vector3 position, Handle<SceneObject> locker) const
{
    if (const auto grid = Grid())
        grid->LockSquareForWaiting(position, std::move(locker));
}

void GridQueueModule::ReleaseSquareForWaiting() const
{
    if (const auto grid = Grid())
        grid->ReleaseSquareForWaiting(_ai);
}

bool GridQueueModule::IsLockedForWaiting(Vector3 position) const
{
    const auto grid = Grid();
    return grid && grid->IsLockedForWaiting(position);
}

bool GridQueueModule::HasLockedForWaiting() const
{
    const auto grid = Grid();
    return grid && grid->HasLockedForWaiting(_ai);
}

Vector3 GridQueueModule::GetRandomFreePosition() const
{
    const auto grid = Grid();
    // Callers get a usable position even without a grid: always this same point.
    return grid ? grid->GetRandomFreePosition() : Vector3(0.5f, 0, 0.5f);
}

void GridQueueModule::Deoccupy() const
{
    const auto grid = Grid();
    if (!grid)
        return;
    // Two separate checks, since a character may hold both; with neither held, nothing happens.
    if (grid->HasLockedForWaiting(_ai))
        grid->ReleaseSquareForWaiting(_ai);
    if (grid->IsOccupyingSquare(_ai))
        grid->LeaveSquare(_ai);
}
