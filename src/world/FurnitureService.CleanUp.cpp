/*
 * Makes idle furniture dirty from time to time, and clears pieces of dirt, sold products and
 * offline earnings. The periodic update draws by chance, picks one suitable piece of the current
 * boutique and marks it; `ClearFurniture` later empties what is due and returns the reward, which
 * it does not credit itself. Each piece holds its state twice, in its saved row and in the record
 * used in play, so the methods here change both. Views learn of a change only when their
 * `UpdateButton` is called.
 */
#include "world/FurnitureService.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "runtime/Random.h"
#include "world/furniture/FurnitureView.h"

namespace Korrin::Services {

void FurnitureService::UpdateFurnitureViewModelState()
{
    const float now = UserDataService->GameTime();
    // A time of 0 means that the clock has not started. The first call starts it and brings all
    // the buttons up to date; as no time has passed yet, the first draw has to wait for the
    // interval.
    if (_lastCleanupUpdateTime == 0) {
        _lastCleanupUpdateTime = now;
        for (const auto& view : FurnitureViewList)
            if (view && view->ViewModel())
                view->ViewModel()->UpdateButton();
    }
    // While normal actions are barred the clock is not reset, so an overdue draw takes place at
    // the first call after they are allowed again.
    if (now - _lastCleanupUpdateTime <= GenerateCleanupInterval || !CanDoNormalAction)
        return;
    // Set before the draw, so a draw that fails also costs a whole interval. With a chance of
    // 0.25, a draw of 0.6 ends here and one of 0.2 goes on.
    _lastCleanupUpdateTime = now;
    if (_cleanupRandom.Range(0.0f, 1.0f) > UserDataService->LevelCleanupChance())
        return;
    const auto game = GameController::Instance();
    const int boutique = game ? game->CurrentBoutiqueId : 0;
    int dirty = 0;
    std::vector<Handle<FurnitureView>> candidates;
    for (const auto& view : FurnitureViewList) {
        if (!view || !view->ViewModel() || !view->UserFurniture() || view->UserFurniture()->UserBoutiqueId != boutique)
            continue;
        const auto& model = *view->ViewModel();
        const auto& piece = *view->FurnitureNew();
        // Dirty pieces count towards the limit. A candidate must be entirely idle: no popover
        // state, no cleaning time set, nothing on sale or being stocked, no attachment, and
        // furniture data that allows cleaning.
        if (model.State == FurniturePopoverState::CleanUp)
            ++dirty;
        else if (model.State == FurniturePopoverState::None && piece.NextCleanUpTime == 0 &&
                 piece.OnSaleProductId == 0 && !piece.IsStocking && piece.AttachmentId == 0 && piece.FurnitureInfo &&
                 piece.FurnitureInfo->CanCleanUp())
            candidates.push_back(view);
    }
    // With a limit of 3, two dirty pieces allow a third and three allow no more. The test for an
    // empty list also ensures that there is something to pick from.
    if (dirty >= UserDataService->LevelDirtyMax() || candidates.empty())
        return;
    const auto chosen = _cleanupRandom.Pick(candidates);
    SetFurnitureCleanUpNow(chosen->FurnitureNew());
    chosen->ViewModel()->UpdateButton();
}

void FurnitureService::TakeBackAll()
{
    for (const auto& piece : FurnitureList)
        if (piece && piece->IsOwnedFurniture()) {
            // The product goes first; the cleaning time is then copied from the row, so that the
            // record in play matches what the take-back left there.
            TakeBackProduct(piece);
            piece->NextCleanUpTime = piece->UserFurniture->NextCleanUpTime.Get();
        }
    for (const auto& view : FurnitureViewList)
        if (view && view->ViewModel())
            view->ViewModel()->UpdateButton();
}

void FurnitureService::SetFurnitureCleanUpNow(const Piece& furniture)
{
    if (!furniture || furniture->IsPlaceHolder() || UserDataService->UserData()->UserLevel < 2)
        return;
    // Through a take-back, and shown once saved: saved alone, a write that failed left the row dirty in memory, where
    // the piece's next save wrote it, and the piece dirty in play while the save held it clean.
    UserDataService->Atomically([&] {
        // The present time, not a later one, makes the cleaning due at once.
        furniture->UserFurniture->NextCleanUpTime = UserDataService->GameTime();
        furniture->UserFurniture->Save();
    });
    furniture->NextCleanUpTime = furniture->UserFurniture->NextCleanUpTime.Get();
}

FurnitureService::Reward FurnitureService::ClearFurniture(const Piece& furniture)
{
    // The three parts below are tested one after another and may all pay in one call. Each reads
    // its gain before it clears the field. The VIP bonus applies to coins only; experience is
    // passed on as it stands.
    Reward reward;
    if (!furniture)
        return reward;
    const int vip = UserDataService->CurrentVipLevel();
    const auto& row = furniture->UserFurniture;
    if (furniture->HasOfflineCleanUp()) {
        reward.OfflineCoinGain = UserDataService->cleaupCoinsBonus(vip, row->OfflineCoinGain);
        row->OfflineCoinGain = 0;
    }
    if (furniture->HasProductCleanUp()) {
        // A product that the game data no longer has pays nothing, but it is cleared all the same.
        if (const auto& product = row->Product) {
            // `product` refers to the row's own pointer, so it has to be used before that is set
            // to null below.
            reward.AssetCleanUpCoinGain = UserDataService->soldBonus(vip, product->CleanUpCoinGain);
            reward.AssetCleanUpXpGain = product->CleanUpXpGain;
        }
        // The record handed in is emptied itself, whether or not the service has it loaded.
        furniture->OnSaleProductId = 0;
        furniture->OnSaleQuantity = 0;
        furniture->OnSaleMaxQuantity.SetSilently(0);
        row->Product = nullptr;
        row->ProductId = 0;
        row->Quantity = 0;
        row->MaxQuantity = 0;
        row->NextCleanUpTime = 0;
        furniture->NextCleanUpTime = row->NextCleanUpTime.Get();
    }
    if (furniture->HasFurnitureCleanUp()) {
        // Furniture without its data row pays nothing but still becomes clean.
        reward.FurnitureCleanUpCoinGain =
            furniture->FurnitureInfo ? UserDataService->cleaupCoinsBonus(vip, furniture->FurnitureInfo->CleanUpCoinGain)
                                     : 0;
        reward.FurnitureCleanUpXpGain = furniture->FurnitureInfo ? furniture->FurnitureInfo->CleanUpXpGain : 0;
        row->NextCleanUpTime = 0;
        furniture->NextCleanUpTime = 0;
    }
    // One save covers all three parts. A piece that is not owned is changed in memory only.
    if (furniture->IsOwnedFurniture())
        row->Save();
    return reward;
}

/// Empties the row and, when it is loaded, its record too.
void FurnitureService::RemoveProduct(const Ptr<DB::UserFurniture>& row)
{
    // Nothing is saved here, so the caller has to save the row.
    row->Product = nullptr;
    row->ProductId = 0;
    row->Quantity = 0;
    row->MaxQuantity = 0;
    row->NextCleanUpTime = 0;
    if (const auto piece = FindLoaded(row)) {
        piece->OnSaleProductId = 0;
        piece->OnSaleQuantity = 0;
        piece->OnSaleMaxQuantity.SetSilently(0);
        piece->NextCleanUpTime = 0;
    }
}

}
