// TODO: not built yet
// What the boutique's people ask of the world before the world's own files define it. Every definition here is weak:
// the world's real one takes its place as soon as it is linked in.

#include "data/user/UserFurniture.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/overlays/FurnitureActionPopover.h"

#define PENDING __attribute__((weak))

PENDING void BaseGridSystem::RequestSquare(Vector3, Character, int, std::function<void()>) {}
PENDING void BaseGridSystem::LeaveSquare(Character) {}
PENDING bool BaseGridSystem::IsSquareEmpty(Vector3) const
{
    return false;
}
PENDING void BaseGridSystem::LockSquareForWaiting(Vector3, Character) {}
PENDING void BaseGridSystem::ReleaseSquareForWaiting(const Character&) {}
PENDING bool BaseGridSystem::HasLockedForWaiting(const Character&) const
{
    return false;
}
PENDING bool BaseGridSystem::IsLockedForWaiting(Vector3) const
{
    return false;
}

namespace Korrin::Services {

PENDING Handle<FurnitureView> FurnitureService::GetFurnitureView(int) const
{
    return {};
}
PENDING Handle<FurnitureView> FurnitureService::GetFurnitureView(const Ptr<DB::UserFurniture>&) const
{
    return {};
}
PENDING void FurnitureService::ReduceProduct(const Ptr<DB::UserFurniture>& row, int quantity)
{
    if (row)
        row->Quantity = std::max(0, row->Quantity - quantity);
}

}

PENDING void FurnitureController::PlayAnimation(int, bool) {}
PENDING void FurnitureActionPopover::ShowCoinsAnimation(int, bool, Callback) {}
PENDING void FurnitureActionPopover::ShowTipsAnimation(int, Callback) {}

PENDING void FurnitureActionPopover::ShowGemAnimation(int, bool, Callback) {}
PENDING void FurnitureActionPopover::ShowXpAnimation(int, Callback) {}
