#include "world/FurnitureService.h"

#include "bundles/loaders/PrefabLoader.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/user/UserFurniture.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "player/CurrencyType.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureController.h"
#include "world/furniture/FurnitureView.h"
#include "world/grid/BaseGridController.h"
#include "world/grid/BaseGridSystem.h"
#include "world/overlays/WorldOverlay.h"

#include <algorithm>

namespace Korrin::Services {
namespace {

/// The statistics' kind of a piece, by the name of its type id.
TransactionSubSubType PurchaseSubSubType(const FurnitureService::Piece& furniture)
{
    return StatisticsService::GetTransactionSubSubTypeByFurnitureType(FurnitureTypeName(furniture->FurnitureTypeId()));
}

void SaveIfOwned(const FurnitureService::Piece& furniture)
{
    if (furniture->IsOwnedFurniture())
        furniture->UserFurniture->Save();
}

/// The centre and rings around it, in whole squares, until a free place for the footprint turns up that `accepts`
/// takes.
std::optional<Vector3> SpiralSearch(const BaseGridSystem& grid, Vector3 centre, Vector3 scale, int xRange, int zRange,
                                    int layer, const std::function<bool(Vector3)>& accepts)
{
    const int steps = std::max(xRange, zRange) * std::max(xRange, zRange);
    const int hx = xRange / 2, hz = zRange / 2;
    int x = 0, z = 0, dx = 0, dz = -1;
    for (int step = 0; step < steps; ++step) {
        if (-hx <= x && x <= hx && -hz <= z && z <= hz) {
            const Vector3 target{centre.X + float(x), centre.Y, centre.Z + float(z)};
            if (!grid.IsOccupied(target, scale, layer) && accepts(target))
                return target;
        }
        if (x == z || (x < 0 && x == -z) || (x > 0 && x == 1 - z))
            std::tie(dx, dz) = std::pair(-dz, dx);
        x += dx;
        z += dz;
    }
    return std::nullopt;
}

/// The places where a piece's users stand, read from its template. A template is kept inactive, so the walk that a
/// placed copy's spots are found by would skip them all; here only what is switched off inside the template is.
std::vector<Handle<Transform>> SpotsOfTemplate(const Transform& root)
{
    std::vector<Handle<Transform>> found;
    const std::function<void(const Transform&)> collect = [&](const Transform& at) {
        for (const auto& child : at.Children()) {
            if (!child->GetObject()->IsActiveSelf())
                continue;
            if (child->Name().starts_with("Spot_"))
                found.push_back(child);
            collect(*child);
        }
    };
    collect(root);
    return found;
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
                             [this, furniture, reward, callback, coins, cost](bool spent) {
                                 if (spent)
                                     ReportPurchase(furniture, coins, cost);
                                 if (spent)
                                     OnBuyFurnitureSuccess(furniture, reward);
                                 if (spent && !coins)
                                     if (const auto menu = GameServices::MainMenu())
                                         menu->TryShowSpendGemRewardTicketViewModel();
                                 if (callback)
                                     callback(spent, reward);
                             }),
                        TransactionPlace::FURNITURE_BUY, false, {},
                        Keep(this, [this, furniture, reward] { RecordPurchase(furniture, reward); }));
}

void FurnitureService::RecordPurchase(const Piece& furniture, const Reward& reward)
{
    // The piece, its experience and its unlock are written with the payment, in the one commit: written after it, a
    // commit that failed left a piece without its experience or unlock, and the next write that succeeded saved it so.
    UserDataService->BuyFurniture(furniture->UserFurniture);
    if (reward.TotalXpGain() > 0)
        UserDataService->EarnXp(reward.TotalXpGain());
    if (!UserDataService->HasUserUnlockItem(*furniture->FurnitureInfo))
        UserDataService->AddUserUnlockItem(*furniture->FurnitureInfo);
}

void FurnitureService::ReportPurchase(const Piece& furniture, bool coins, int cost)
{
    const auto& info = *furniture->FurnitureInfo;
    StatisticsService::Instance()->LogTransaction(
        coins ? TransactionType::coins_out : TransactionType::gems_out, TransactionSubType::furni,
        PurchaseSubSubType(furniture), cost, info.FurnitureId, info.DisplayName, 0, std::to_string(info.UnlockLevel));
    QoxaGoogleAnalyticsService::Instance()->LogEvent("Unlock", "BuyFurniture", info.DisplayName);
    TenjinService::SendEvent((coins ? "Buy_Furniture_cash_" : "Buy_Furniture_gem_") + info.FurnitureType,
                             info.FurnitureId);
}

void FurnitureService::OnBuyFurnitureSuccess(const Piece& furniture, const Reward& reward)
{
    ChangePlaceHolderToOwned(furniture);
    const auto& info = *furniture->FurnitureInfo;
    const int type = furniture->FurnitureTypeId();
    if (const auto stats = UserDataService->UserStatLogger()) {
        if (type == FurnitureTypeIds::rack || type == FurnitureTypeIds::table)
            ++stats->RackTablesBought;
        else
            ++stats->OtherFurniBought;
    }
    if (type == FurnitureTypeIds::rack || type == FurnitureTypeIds::table)
        RefreshOccupiedFurniture(type);
    RefreshFurnitureTypeCount(type, 1);
    // The experience and the unlock were saved with the purchase (`RecordPurchase`); the experience is booked here.
    if (reward.TotalXpGain() > 0)
        StatisticsService::Instance()->LogTransaction(
            TransactionType::xp_in, TransactionSubType::furni, PurchaseSubSubType(furniture), reward.TotalXpGain(),
            info.FurnitureId, info.DisplayName, 0, std::to_string(info.UnlockLevel));
    AddToRegisterList(furniture);
}

void FurnitureService::PlaceFurniture(Piece furniture)
{
    if (!furniture || furniture->IsOwnedFurniture())
        return;
    // Its row goes in before it turns owned: owned first, a piece whose insert failed stood in the boutique, stocked
    // and sold there, with no row in the save for any of it, and was back in stock at the next start.
    furniture->UserFurniture->NextCleanUpTime = 0;
    UserDataService->AddFurniture(furniture->UserFurniture);
    ChangePlaceHolderToOwned(furniture);
    AddToRegisterList(furniture);
    RefreshOccupiedFurniture(furniture->FurnitureTypeId());
    RefreshFurnitureTypeCount(furniture->FurnitureTypeId(), 1);
}

void FurnitureService::ChangePlaceHolderToOwned(const Piece& furniture)
{
    if (!furniture || furniture->IsOwnedFurniture())
        return;
    furniture->UserFurniture->NextCleanUpTime = 0;
    furniture->ChangeToOwned();
}

void FurnitureService::RemoveFurniture(Piece furniture)
{
    if (!furniture || furniture->IsPlaceHolder())
        return;
    UserDataService->RemoveFurniture(furniture->UserFurniture);
    FurnitureList.Remove(furniture);
    RemoveFromRegisterList(furniture);
    RefreshOccupiedFurniture(furniture->FurnitureTypeId());
    RefreshFurnitureTypeCount(furniture->FurnitureTypeId(), -1);
}

void FurnitureService::SavePositionAndRotation(const Piece& furniture, Vector3 position, int rotation)
{
    if (!furniture || !furniture->UserFurniture)
        return;
    const auto& row = furniture->UserFurniture;
    row->PositionX = position.X;
    row->PositionY = position.Y;
    row->PositionZ = position.Z;
    row->RotationY = rotation;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveAttachedTo(const Piece& furniture, int attachedTo)
{
    if (!furniture || !furniture->UserFurniture)
        return;
    furniture->UserFurniture->AttachedToId = attachedTo;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveIsWallAttachedTo(const Piece& furniture, bool isWallAttachedTo)
{
    if (!furniture || !furniture->UserFurniture)
        return;
    furniture->UserFurniture->IsWallAttachedTo = isWallAttachedTo;
    SaveIfOwned(furniture);
}

void FurnitureService::SaveTextureTilingAndOffset(const Piece& furniture, Vector4 tilingAndOffset)
{
    if (!furniture || !furniture->UserFurniture)
        return;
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

FurnitureService::Sight FurnitureService::SightOf(const Handle<Camera>& camera, const WorldOverlay::Room& room)
{
    if (!camera)
        return {};
    // A piece is found by its squares and what stands a little over them; its full height may reach under the bars.
    constexpr float Height = 1;
    return [camera, room](Vector3 position, Vector3 footprint) {
        return camera && room.ShowsWhole(*camera, Bounds{position + Vector3{0, Height / 2, 0},
                                                         Vector3{footprint.X, Height, footprint.Z}});
    };
}

FurnitureService::Sight FurnitureService::SightOfTheScreen()
{
    return SightOf(Camera::Main(), WorldOverlay::Room::OverTheBoutique());
}

FurnitureService::Location FurnitureService::SearchForEmptyLocations(Vector3 position,
                                                                     const Ptr<DB::Furniture>& furniture,
                                                                     const ClearanceCheck* check, const Sight& inSight)
{
    const auto grid = BaseGridSystem::Instance();
    const Vector3 scale{float(furniture->SizeX), 0, float(furniture->SizeZ)};
    if (!grid)
        return {position, false, false};
    const Vector3 centre = grid->Align(position, scale);
    const Vector3 turned{scale.Z, 0, scale.X};
    const bool square = furniture->SizeX == furniture->SizeZ;
    // Near the camera's target first; then, as it may lie off the floor after a pan or a flight to another piece, the
    // nearest place anywhere on the floor rather than one where the piece cannot stand.
    const Vector3 onFloor{std::clamp(position.X, 0.0f, grid->Size.X), position.Y,
                          std::clamp(position.Z, 0.0f, grid->Size.Z)};
    const int span = 2 * Truncate(std::max(grid->Size.X, grid->Size.Z)) + 1;
    using Rule = std::function<bool(Vector3, Vector3, bool)>;
    const auto search = [&](const Rule& accepts, bool shown) -> std::optional<Location> {
        if (shown && !inSight)
            return std::nullopt;
        for (const auto& [from, range] : {std::pair(position, 5), std::pair(onFloor, span)})
            for (const bool rotated : {false, true}) {
                if (rotated && square)
                    break;
                const Vector3 footprint = rotated ? turned : scale;
                if (const auto found = SpiralSearch(*grid, grid->Align(from, footprint), footprint, range, range,
                                                    furniture->OccupiedLayer, [&](Vector3 at) {
                                                        return accepts(at, footprint, rotated) &&
                                                               (!shown || inSight(at, footprint));
                                                    }))
                    return Location{*found, rotated, true};
            }
        return std::nullopt;
    };
    // Clear of the counters before apart from the other displays: a shopper must be able to pay. A new piece that the
    // player cannot see, under the catalogue or the bars or off the screen, is lost to her: among the places that keep
    // clear of the counters, one in sight comes first.
    std::vector<Rule> rules;
    if (check && check->HasNeighboursToKeepApartFrom())
        rules.emplace_back([check](Vector3 at, Vector3 footprint, bool rotated) {
            return check->Accepts(at, footprint, rotated) && check->KeepsClearOfCounters(at, footprint) &&
                   check->KeepsApart(at, footprint);
        });
    if (check && check->HasCountersToKeepClearOf())
        rules.emplace_back([check](Vector3 at, Vector3 footprint, bool rotated) {
            return check->Accepts(at, footprint, rotated) && check->KeepsClearOfCounters(at, footprint);
        });
    for (const bool shown : {true, false})
        for (const Rule& rule : rules)
            if (const auto found = search(rule, shown))
                return *found;
    if (check) {
        const Rule reachable = [check](Vector3 at, Vector3 footprint, bool rotated) {
            return check->Accepts(at, footprint, rotated);
        };
        for (const bool shown : {true, false})
            if (const auto found = search(reachable, shown))
                return *found;
        Log::Warning("No place keeps every piece within reach for {}; taking the first free one",
                     furniture->FurnitureName);
    }
    const Rule free = [](Vector3, Vector3, bool) { return true; };
    for (const bool shown : {true, false})
        if (const auto found = search(free, shown))
            return *found;
    return {centre, false, false};
}

std::optional<ClearanceCheck> FurnitureService::ClearanceFor(const Ptr<DB::Furniture>& furniture) const
{
    const auto grid = BaseGridSystem::Instance();
    if (!grid || !furniture || furniture->OccupiedLayer != BaseGridSystem::OccupiedLayer)
        return std::nullopt;
    std::vector<Vector3> others;
    for (const auto& view : FurnitureViewList)
        if (view && view->ViewModel() && view->FurnitureNew() && view->FurnitureNew()->IsOwnedFurniture() &&
            view->FurnitureController)
            for (const auto& spot : view->Spots())
                if (spot)
                    others.push_back(spot->Position());
    std::vector<Vector3> own;
    if (!furniture->BundleName.empty() && !furniture->ResourcePath.empty()) {
        const auto loader = Vessa::Loader::PrefabLoader::GetOrCreate(furniture->BundleName, furniture->ResourcePath);
        loader->Load().RunToEnd();
        if (const auto& prefab = loader->Prefab()) {
            const auto root = prefab->GetTransform();
            for (const auto& spot : SpotsOfTemplate(*root))
                own.push_back(root->InverseTransformPoint(spot->Position()));
        }
        loader->Unload();
    }
    const auto game = GameController::Instance();
    const auto entrance = game && game->Entrance ? std::optional(game->Entrance->Position()) : std::nullopt;
    ClearanceCheck check(*grid, entrance, others, std::move(own));
    // A new display stands a square away from the others, where the floor has room, so that their bubbles do not
    // stack over one another.
    if (const auto type = UserDataService->GetFurnitureType(furniture->FurnitureTypeId); type && type->IsStockable) {
        std::vector<std::pair<Vector3, Vector3>> displays;
        for (const auto& view : FurnitureViewList)
            if (view && view->ViewModel() && view->FurnitureNew() && view->FurnitureNew()->IsOwnedFurniture() &&
                view->FurnitureNew()->IsStockable() && view->GridController)
                displays.emplace_back(view->GridController->Position(), view->GridController->Scale());
        check.KeepApartFrom(std::move(displays));
    }
    // Nothing new stands against a register nor in its shoppers' way: the player looks past it onto the counter, and
    // the queue in front has its room.
    for (const auto& view : FurnitureViewList) {
        if (!view || !view->ViewModel() || !view->FurnitureNew() || !view->FurnitureNew()->IsOwnedFurniture() ||
            !view->FurnitureNew()->IsRegister() || !view->GridController || !view->FurnitureController)
            continue;
        Handle<Transform> paying;
        for (const auto& spot : view->Spots())
            if (spot && (!paying || spot->LocalPosition().Z < paying->LocalPosition().Z))
                paying = spot;
        const Vector3 centre = view->GridController->Position();
        check.KeepClearOfCounter(centre, view->GridController->Scale(), paying ? paying->Position() : centre);
    }
    return check;
}

}
