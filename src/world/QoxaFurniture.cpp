/*
 * Keeps one placed or about to be placed piece in step with its row and answers what the views ask
 * of it. The constructor copies the sale and dirt values from the row into observable properties,
 * and ChangeToOwned later turns a placeholder into an owned piece. Lookups that need the player's
 * data go through a weak link to the furniture service, so each locks it first and copes with its
 * being gone. Colour decides the tags and category, while brand, collection and deal come from the
 * furniture.
 */
#include "world/QoxaFurniture.h"

#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/boutique/FurnitureType.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserUnlockItem.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

namespace Korrin::Services {

// The row must not be null, as the body reads it at once. The quantity watch is already in place
// by then, so setting OnSaleQuantity below runs it.
QoxaFurniture::QoxaFurniture(const Ptr<Services::FurnitureService>& furnitureService, Ptr<DB::Furniture> info,
                             Ptr<DB::UserFurniture> row, bool canTakeFromStock, bool isPlaceHolder)
    : FurnitureInfo(std::move(info)), UserFurniture(std::move(row)), CanTakeFromStock(canTakeFromStock),
      _service(furnitureService), _displayType(isPlaceHolder ? Services::FurnitureDisplayType::PlaceHolder
                                                             : Services::FurnitureDisplayType::OwnedFurniture),
      _quantityWatch(OnSaleQuantity.Watch([this] { RaisePropertyChanged("ShowEmptyCallToAction"); }))
{
    OnSaleProductId = UserFurniture->ProductId.Get();
    OnSaleQuantity = UserFurniture->Quantity.Get();
    OnSaleMaxQuantity.SetSilently(UserFurniture->MaxQuantity);
    NextCleanUpTime = UserFurniture->NextCleanUpTime.Get();
}

int QoxaFurniture::UserFurnitureId() const
{
    return UserFurniture->UserFurnitureId;
}

int QoxaFurniture::FurnitureId() const
{
    return FurnitureInfo ? FurnitureInfo->FurnitureId : 0;
}

int QoxaFurniture::FurnitureTypeId() const
{
    return FurnitureInfo ? FurnitureInfo->FurnitureTypeId : 0;
}

const std::string& QoxaFurniture::FurnitureName() const
{
    static const std::string none;
    return FurnitureInfo ? FurnitureInfo->FurnitureName : none;
}

bool QoxaFurniture::IsRegister() const
{
    return FurnitureTypeId() == DB::FurnitureType::RegisterId;
}

bool QoxaFurniture::IsStockable() const
{
    const auto service = _service.Lock();
    // Without the service the type cannot be looked up, and the piece counts as not stockable.
    const auto type = service ? service->UserDataService->GetFurnitureType(FurnitureTypeId()) : nullptr;
    return type && type->IsStockable;
}

Ptr<DB::FurnitureColor> QoxaFurniture::GetNowColor() const
{
    // Colour ids start at 1; a lower one means the row has no colour.
    if (!UserFurniture || UserFurniture->FurnitureColorId < 1 || !FurnitureInfo)
        return nullptr;
    const auto& colors = FurnitureInfo->FurnitureColorList;
    for (const auto& color : colors)
        if (color->FurnitureColorId == UserFurniture->FurnitureColorId)
            return color;
    // The row's colour is not in the list, so the first colour of the same furniture stands in. A
    // row with colour 7 and a list of 5 and 6, both of its furniture, gives 5.
    for (const auto& color : colors)
        if (color->FurnitureId == UserFurniture->FurnitureId)
            return color;
    return nullptr;
}

// Takes a position in the colour list, not a colour id: a list of 3 accepts 0 to 2, and anything
// else gives null.
Ptr<DB::FurnitureColor> QoxaFurniture::GetColor(int colorIndex) const
{
    if (!FurnitureInfo || colorIndex < 0 || colorIndex >= std::ssize(FurnitureInfo->FurnitureColorList))
        return nullptr;
    return FurnitureInfo->FurnitureColorList[colorIndex];
}

void QoxaFurniture::ChangeToOwned()
{
    // Set before the change is raised below, because ShowEmptyCallToAction is true only for an
    // owned piece and listeners may read it at once.
    _displayType = Services::FurnitureDisplayType::OwnedFurniture;
    CanTakeFromStock = true;
    NextCleanUpTime = UserFurniture->NextCleanUpTime.Get();
    RaisePropertyChanged("ShowEmptyCallToAction");
}

bool QoxaFurniture::HasOfflineCleanUp() const
{
    return IsOwnedFurniture() && UserFurniture->OfflineCoinGain > 0;
}

// While the piece's view has a stock popover, the call clears the dirt before answering, so the
// result is false. Otherwise it only reads.
bool QoxaFurniture::HasFurnitureCleanUp()
{
    if (const auto service = _service.Lock())
        if (const auto view = service->GetFurnitureView(UserFurnitureId()); view && view->FurnitureStockPopover) {
            // A piece offered for stocking is clean, and stays so after a relaunch: the row is saved as its dirt goes,
            // through a take-back and shown clean once saved. Saved alone, a write that failed showed the piece clean
            // in play and left its row clean in memory, while the save held it dirty.
            if (UserFurniture->NextCleanUpTime != 0 && IsOwnedFurniture())
                service->UserDataService->Atomically([&] {
                    UserFurniture->NextCleanUpTime = 0;
                    UserFurniture->Save();
                });
            UserFurniture->NextCleanUpTime = 0;
            NextCleanUpTime = 0;
        }
    // Dirt counts only on a piece with no product on it: a time of 120 gives true with product 0
    // and false with product 5.
    return NextCleanUpTime > 0 && OnSaleProductId == 0;
}

void QoxaFurniture::UpdateRecentChangedFurnitureTime() const
{
    const auto service = _service.Lock();
    if (!service)
        return;
    // The unlock row belongs to the furniture, not to this piece, so all pieces of one furniture
    // share the time. The catalogue entry reads it back in GetOrderDecorateLastUpdateGameTime.
    if (const auto unlock =
            service->UserDataService->getUserUnlockItemByUnlockId(UnlockTypeEnum::Furniture, FurnitureId()))
        unlock->UpdateOrderDecorateLastUpdateGameTime();
}

int QoxaFurniture::GetMetaCategoryId() const
{
    const auto color = GetNowColor();
    return color ? color->MetaCategoryId : 0;
}

ColorTagIds QoxaFurniture::GetColorTagIds() const
{
    const auto color = GetNowColor();
    return color ? color->GetColorTagIds() : ColorTagIds{};
}

FeatureTagIds QoxaFurniture::GetFeatureTagIds() const
{
    const auto color = GetNowColor();
    return color ? color->GetFeatureTagIds() : FeatureTagIds{};
}

int QoxaFurniture::GetBrandId() const
{
    return FurnitureInfo ? FurnitureInfo->ManufacturerId : 0;
}

int QoxaFurniture::GetCollectionId() const
{
    return FurnitureInfo ? FurnitureInfo->CollectionId : 0;
}

int QoxaFurniture::GetDealId() const
{
    return FurnitureInfo ? FurnitureInfo->DealId : 0;
}

}
