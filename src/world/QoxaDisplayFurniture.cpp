/*
 * Answers the catalogue's questions about one furniture from two sources. Fixed facts come from
 * its furniture row, while price, owned quantity, number placed and limit are asked of the
 * player's data. That data is reached through the running game, and without it those numbers are
 * 0. Nothing is kept between calls, so an answer can change as the player buys or places pieces.
 */
#include "world/QoxaDisplayFurniture.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "player/UserDataService.h"

namespace Korrin::Services {
namespace {

Ptr<::UserDataService> Data()
{
    const auto game = GameController::Instance();
    return game ? game->UserDataService : nullptr;
}

}

int QoxaDisplayFurniture::GetId() const
{
    return FurnitureInfo ? FurnitureInfo->FurnitureId : 99;
}

std::string QoxaDisplayFurniture::GetName() const
{
    return FurnitureInfo ? FurnitureInfo->DisplayName : std::string();
}

std::string QoxaDisplayFurniture::GetThumbnail() const
{
    return FurnitureInfo->GetThumbnail();
}

int QoxaDisplayFurniture::GetBoutiqueId() const
{
    return FurnitureInfo->BoutiqueId;
}

int QoxaDisplayFurniture::GetManufacturerId() const
{
    return FurnitureInfo->ManufacturerId;
}

std::string QoxaDisplayFurniture::GetFurnitureSubSubType() const
{
    return FurnitureInfo->FurnitureType;
}

int QoxaDisplayFurniture::GetOccupiedSize() const
{
    // The footprint in squares: a piece of 2 by 3 takes 6, where the base class assumes 1.
    return FurnitureInfo->SizeX * FurnitureInfo->SizeZ;
}

bool QoxaDisplayFurniture::IsObjectDownloaded() const
{
    return FurnitureInfo->IsObjectDownloaded();
}

bool QoxaDisplayFurniture::GetIsHidden() const
{
    return FurnitureInfo->IsHidden;
}

int QoxaDisplayFurniture::GetUnlockLevel() const
{
    return FurnitureInfo->UnlockLevel;
}

int QoxaDisplayFurniture::GetUnlockQuestId() const
{
    return FurnitureInfo->UnlockQuestId;
}

int QoxaDisplayFurniture::GetGemCost() const
{
    return FurnitureInfo->GemCost;
}

int QoxaDisplayFurniture::GetCoinCost() const
{
    return FurnitureInfo->CoinCost;
}

// Replaces the base rule of gem cost before coin cost with the price worked out for this player,
// which GetDisplayCost then returns too.
int QoxaDisplayFurniture::GetCost() const
{
    const auto data = Data();
    return data ? data->GetFurniturePrice(FurnitureInfo->FurnitureId).Amount : 0;
}

int QoxaDisplayFurniture::GetStockAvailable() const
{
    const auto data = Data();
    if (!data)
        return 0;
    // Owned pieces less those already placed: with 5 owned and 3 on the map, 2 are left to place.
    return data->GetUserFurnitureInventory(FurnitureInfo->FurnitureId)->Quantity -
           data->GetFurnitureCountOnMap(FurnitureInfo->FurnitureId);
}

bool QoxaDisplayFurniture::IsMaxStock() const
{
    const auto data = Data();
    // Reaching the limit is not enough; no piece may be left to place either. With a limit of 5
    // and 5 owned, 3 placed gives false and 5 placed gives true.
    return data && data->GetUserFurnitureInventory(FurnitureInfo->FurnitureId)->Quantity >= GetMaxQuantity() &&
           GetStockAvailable() <= 0;
}

int QoxaDisplayFurniture::GetMaxQuantity() const
{
    const auto data = Data();
    return data ? data->GetFurnitureMaxQty(FurnitureInfo->FurnitureId) : 0;
}

ColorTagIds QoxaDisplayFurniture::GetColorTagIds() const
{
    return FurnitureInfo->GetColorTagIds();
}

FeatureTagIds QoxaDisplayFurniture::GetFeatureTagIds() const
{
    return FurnitureInfo->GetFeatureTagIds();
}

}
