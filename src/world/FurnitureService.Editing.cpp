#include "world/FurnitureService.h"

#include "app/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/user/UserFurniture.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Numbers.h"
#include "world/grid/BaseGridSystem.h"

#include <algorithm>

namespace Korrin::Services {
namespace {

void SaveIfOwned(const FurnitureService::Piece& furniture)
{
    if (furniture->IsOwnedFurniture())
        furniture->UserFurniture->Save();
}

/// The centre and rings around it, in whole squares, until a free place for the footprint turns up.
std::optional<Vector3> SpiralSearch(const BaseGridSystem& grid, Vector3 centre, Vector3 scale, int xRange, int zRange,
                                    int layer)
{
    const int steps = std::max(xRange, zRange) * std::max(xRange, zRange);
    const int hx = xRange / 2, hz = zRange / 2;
    int x = 0, z = 0, dx = 0, dz = -1;
    for (int step = 0; step < steps; ++step) {
        if (-hx <= x && x <= hx && -hz <= z && z <= hz) {
            const Vector3 target{centre.X + float(x), centre.Y, centre.Z + float(z)};
            if (!grid.IsOccupied(target, scale, layer))
                return target;
        }
        if (x == z || (x < 0 && x == -z) || (x > 0 && x == 1 - z))
            std::tie(dx, dz) = std::pair(-dz, dx);
        x += dx;
        z += dz;
    }
    return std::nullopt;
}

}

void FurnitureService::BuyFurniture(Piece furniture, std::function<void(bool, const Reward&)> callback)
{
    if (!furniture || furniture->IsOwnedFurniture()) {
        if (callback)
            callback(false, {});
        return;
    }
    const Reward reward = UserDataService->GetFurnitureReward(furniture->FurnitureInfo);
    const bool coins = reward.BuyFurnitureCoinCost >= 1;
    const int cost = coins ? reward.BuyFurnitureCoinCost : reward.BuyFurnitureGemCost;
    if (cost < 1)
        return;
    const auto game = GameController::Instance();
    game->SpendCurrency(coins ? CurrencyType::CURRENCY_COIN : CurrencyType::CURRENCY_GEM, cost,
                        Keep(this,
                             [this, furniture, reward, callback](bool spent) {
                                 if (spent)
                                     OnBuyFurnitureSuccess(furniture, reward);
                                 if (callback)
                                     callback(spent, reward);
                             }),
                        TransactionPlace::FURNITURE_BUY, false, {},
                        [data = UserDataService, row = furniture->UserFurniture] { data->BuyFurniture(row); });
}

void FurnitureService::OnBuyFurnitureSuccess(const Piece& furniture, const Reward& reward)
{
    OnPlaced(furniture);
    if (reward.TotalXpGain() > 0)
        UserDataService->EarnXp(reward.TotalXpGain());
    if (!UserDataService->HasUserUnlockItem(*furniture->FurnitureInfo))
        UserDataService->AddUserUnlockItem(*furniture->FurnitureInfo);
}

void FurnitureService::PlaceFurniture(Piece furniture)
{
    if (!furniture || furniture->IsOwnedFurniture())
        return;
    furniture->UserFurniture->NextCleanUpTime = 0;
    furniture->ChangeToOwned();
    UserDataService->AddFurniture(furniture->UserFurniture);
    AddToRegisterList(furniture);
    RefreshOccupiedFurniture();
    RefreshFurnitureTypeCount(furniture->FurnitureTypeId(), 1);
}

void FurnitureService::OnPlaced(const Piece& furniture)
{
    furniture->UserFurniture->NextCleanUpTime = 0;
    furniture->ChangeToOwned();
    RefreshOccupiedFurniture();
    RefreshFurnitureTypeCount(furniture->FurnitureTypeId(), 1);
    AddToRegisterList(furniture);
}

void FurnitureService::RemoveFurniture(Piece furniture)
{
    if (!furniture || furniture->IsPlaceHolder())
        return;
    UserDataService->RemoveFurniture(furniture->UserFurniture);
    FurnitureList.Remove(furniture);
    RemoveFromRegisterList(furniture);
    RefreshOccupiedFurniture();
    RefreshFurnitureTypeCount(furniture->FurnitureTypeId(), -1);
}

void FurnitureService::SavePositionAndRotation(const Piece& furniture, Vector3 position, int rotation)
{
    const auto& row = furniture->UserFurniture;
    row->PositionX = position.X;
    row->PositionY = position.Y;
    row->PositionZ = position.Z;
    row->RotationY = rotation;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveAttachedTo(const Piece& furniture, int attachedTo)
{
    furniture->UserFurniture->AttachedToId = attachedTo;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveIsWallAttachedTo(const Piece& furniture, bool isWallAttachedTo)
{
    furniture->UserFurniture->IsWallAttachedTo = isWallAttachedTo;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveTextureTilingAndOffset(const Piece& furniture, Vector4 tilingAndOffset)
{
    const auto& row = furniture->UserFurniture;
    row->TextureTilingAndOffsetX = tilingAndOffset.X;
    row->TextureTilingAndOffsetY = tilingAndOffset.Y;
    row->TextureTilingAndOffsetZ = tilingAndOffset.Z;
    row->TextureTilingAndOffsetW = tilingAndOffset.W;
    SaveIfOwned(furniture);
}

Ptr<DB::FurnitureColor> FurnitureService::ChangeColor(const Piece& furniture, int colorIndex)
{
    const auto color = furniture ? furniture->GetColor(colorIndex) : nullptr;
    if (!color || !furniture->UserFurniture)
        return color;
    furniture->UserFurniture->FurnitureColorId = color->FurnitureColorId;
    SaveIfOwned(furniture);
    return color;
}

FurnitureService::Location FurnitureService::SearchForEmptyLocations(Vector3 position,
                                                                     const Ptr<DB::Furniture>& furniture)
{
    const auto grid = BaseGridSystem::Instance();
    const Vector3 scale{float(furniture->SizeX), 0, float(furniture->SizeZ)};
    if (!grid)
        return {position, false, false};
    const Vector3 centre = grid->Align(position, scale);
    const Vector3 turned{scale.Z, 0, scale.X};
    const bool square = furniture->SizeX == furniture->SizeZ;
    const int layer = furniture->OccupiedLayer;
    if (const auto found = SpiralSearch(*grid, centre, scale, 5, 5, layer))
        return {*found, false, true};
    if (!square)
        if (const auto found = SpiralSearch(*grid, grid->Align(position, turned), turned, 5, 5, layer))
            return {*found, true, true};
    // Nothing free near the camera's target, which may lie off the floor after a pan or a flight to another piece:
    // the nearest free place anywhere on the floor, rather than a piece that cannot stand where it is put.
    const Vector3 onFloor{std::clamp(position.X, 0.0f, grid->Size.X), position.Y,
                          std::clamp(position.Z, 0.0f, grid->Size.Z)};
    const int span = 2 * Truncate(std::max(grid->Size.X, grid->Size.Z)) + 1;
    if (const auto found = SpiralSearch(*grid, grid->Align(onFloor, scale), scale, span, span, layer))
        return {*found, false, true};
    if (!square)
        if (const auto found = SpiralSearch(*grid, grid->Align(onFloor, turned), turned, span, span, layer))
            return {*found, true, true};
    return {centre, false, false};
}

}
