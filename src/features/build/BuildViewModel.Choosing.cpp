/*
 * Handles what the player does with a decoration in the catalogue: tapping its cell, choosing it
 * for use in the shop, and paying to unlock it. A tap is either stopped by the cell's state or
 * runs the decoration's SelectAction, which leads to the handler for furniture, wallpaper or floor
 * tiles. That handler marks the cell through SelectElement and then starts the placing or painting
 * in the matching world service. SelectedElement holds the chosen decoration, and
 * _selectedGemUnlock the cell whose unlock button shows. An unlock goes through the payment first,
 * and then FinishUnlock reports it and refreshes the cells.
 */
#include "features/build/BuildViewModel.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserData.h"
#include "features/build/DecorateViewModel.h"
#include "features/quests/QuestService.h"
#include "foundation/common/StringExtension.h"
#include "foundation/sound/SoundService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FloorTileService.h"
#include "world/FurnitureService.h"
#include "world/QoxaDisplayFurniture.h"
#include "world/WallpaperService.h"
#include "world/camera/CameraController.h"
#include "world/surfaces/QoxaFloorTile.h"
#include "world/surfaces/QoxaWallpaper.h"

using namespace Korrin::Services;
using Vessa::Simulation::CameraController;
using enum DecorateElementState;
using enum DecorateSubviewEnum;

// Decides by the cell's state whether a tap selects, offers an unlock, explains why it cannot or
// does nothing. A cheating user skips these checks and goes straight to the SelectAction.
void BuildViewModel::OnDecorationObjectSelected(const Cell& cell)
{
    HideSelectedUnlockButton();
    if (!cell->DisplayObject)
        return;
    const auto data = UserDataService();
    const IDecorationElement& decoration = *cell->DisplayObject;
    if (!data->UserData()->IsCheating) {
        switch (cell->State.Get()) {
        case MaxQuantity: return;
        case Locked:
            // A decoration tied to a quest cannot be bought early, so its tap ends here. One that
            // is locked without a quest falls through and offers the unlock button.
            if (decoration.GetUnlockQuestId() != 0)
                return;
            [[fallthrough]];
        case NotDesigned:
            cell->ShowUnlockButton = true;
            // Remembered so that the next tap can hide this button first; two cells tapped in turn
            // never both keep theirs.
            _selectedGemUnlock = cell;
            return;
        case Hidden:
            // Without a quest and with the level reached, the alert about the download is shown.
            // Otherwise the quest popup is tried, which stays away for quest 0: at user level 7,
            // an item of level 10 without a quest shows nothing.
            if (decoration.GetUnlockQuestId() < 1 && data->UserData()->UserLevel >= decoration.GetUnlockLevel())
                GameController::Instance()->ShowBundleDownloadingAlert();
            else
                CheckDisplayQuestLockedPopup(decoration.GetUnlockQuestId());
            return;
        default: break;
        }
    }
    if (!decoration.SelectAction) {
        Log::Error("Select action is null");
        return;
    }
    // The action may replace the pool that holds this cell.
    const auto action = decoration.SelectAction;
    action();
}

void BuildViewModel::CheckDisplayQuestLockedPopup(int questId)
{
    if (questId > 0)
        ShowAlert(
            AlertFactory::CreateLockedByQuestPopup(GameController::Instance()->QuestService()->GetQuestTitle(questId)));
}

void BuildViewModel::HideSelectedUnlockButton()
{
    // The member is emptied before the cell is touched, so a second call finds nothing to hide.
    if (const auto cell = std::exchange(_selectedGemUnlock, nullptr))
        cell->ShowUnlockButton = false;
}

// Works as a toggle: choosing the selected decoration again deselects it. A decoration that no
// cell shows at the moment is not selected at all.
void BuildViewModel::SelectElement(const Decoration& element)
{
    const auto cell = CellOf(element);
    if (!cell)
        return;
    const auto game = GameController::Instance();
    if (SelectedElement.Get() == element) {
        // Both cancels call back into the deselection.
        if (_buildType == BuildFloorTile && game->FloorTileService)
            game->FloorTileService->CancelBrush();
        else if (_buildType == BuildWallpaper && game->WallpaperService)
            game->WallpaperService->Cancel();
        // Needed for the build types and missing services that cancel nothing above. After a
        // cancel that has already cleared the selection it merely sets CanClickToClose once more.
        DeselectElement();
        return;
    }
    // The selection is tested too, because CellOf given null would find a cell that has no
    // DisplayObject yet.
    if (const auto previous = CellOf(SelectedElement.Get()); previous && SelectedElement.Get()) {
        previous->IsSelected = false;
        previous->IsExistingCountShow = false;
    }
    cell->IsSelected = true;
    SelectedElement = element;
    // Stays off while something is selected; DeselectElement turns it on again.
    game->CanClickToClose = false;
    if (const auto owner = _owner.Lock())
        owner->CloseSortFilter();
}

bool BuildViewModel::SelectElement(const Cell& /*cell*/)
{
    // Ends a furniture placement that is under way. Wallpapers and floor tiles are left out, since
    // CancelBuild speaks to the furniture and character views, not to their services.
    if (SelectedElement.Get() && (_buildType == BuildFurnitureByType || _buildType == BuildFurnitureByManufacturer))
        CancelBuild();
    return true;
}

void BuildViewModel::DeselectElement()
{
    if (const auto& chosen = SelectedElement.Get()) {
        // The cell is looked up while the selection still stands and updated after it is cleared,
        // so that it draws itself as unselected. When no cell shows the decoration, the selection
        // is left as it is.
        if (const auto cell = CellOf(chosen)) {
            SelectedElement = nullptr;
            cell->UpdateElement();
        }
    }
    if (const auto game = GameController::Instance())
        game->CanClickToClose = true;
}

void BuildViewModel::OnTileOrWallpaperCanceled()
{
    DeselectElement();
}

void BuildViewModel::OnFurnitureSelected(const Decoration& entry)
{
    // An open placement ends before the new one begins, so the build mode published below starts
    // from the normal mode.
    CancelBuild();
    SelectElement(entry);
    const auto game = GameController::Instance();
    const auto camera = CameraController::Instance();
    if (!game->FurnitureService || !entry || entry->GetDecorationType() != DecorationTypeEnum::Furniture)
        return;
    const auto furniture = std::static_pointer_cast<QoxaDisplayFurniture>(entry);
    // The search for a free spot starts where the camera looks, or at the origin when there is no
    // camera.
    const Vector3 target = camera ? camera->TargetPosition() : Vector3{};
    const auto clearance = game->FurnitureService->ClearanceFor(furniture->FurnitureInfo);
    // Where the player sees it: not under the catalogue or the bars, nor off the screen.
    const auto spot = FurnitureService::SearchForEmptyLocations(
        target, furniture->FurnitureInfo, clearance ? &*clearance : nullptr, FurnitureService::SightOfTheScreen());
    // A spot found for the turned piece asks for 90 degrees, any other for 0. Without a
    // placeholder the build mode is not entered.
    const auto placeHolder = game->FurnitureService->AddPlaceHolderFurniture(
        entry->GetId(), spot.GridPosition.X, spot.GridPosition.Z, spot.Rotated ? 90 : 0);
    if (placeHolder)
        Publish(FurnitureCollectionViewChangeModeMessage::ChangeToBuildMode(placeHolder));
}

void BuildViewModel::ShowExistingCount(int count)
{
    if (const auto cell = CellOf(SelectedElement.Get()); cell && SelectedElement.Get()) {
        cell->ExistingCount = count;
        cell->IsExistingCountShow = true;
    }
}

void BuildViewModel::OnWallpaperSelected(const Decoration& wallpaper)
{
    SelectElement(wallpaper);
    const auto service = GameController::Instance()->WallpaperService;
    if (!service)
        return;
    service->StartChangeWallpaper(wallpaper->GetId(), Weak(this, &BuildViewModel::ChangeWallpaperComplete),
                                  Weak(this, &BuildViewModel::OnTileOrWallpaperCanceled));
    ShowExistingCount(service->GetWallPaperCount(wallpaper->GetId()));
}

void BuildViewModel::OnFloorTileSelected(const Decoration& floorTile)
{
    SelectElement(floorTile);
    const auto service = GameController::Instance()->FloorTileService;
    // The brush needs the tile's own type, so a decoration of another kind is selected but starts
    // no brush.
    const auto tile = std::dynamic_pointer_cast<QoxaFloorTile>(floorTile);
    if (!service || !tile)
        return;
    service->SelectBrush(tile, Weak(this, &BuildViewModel::OnTileOrWallpaperCanceled));
    ShowExistingCount(service->GetFloorTileCount(floorTile->GetId()));
}

void BuildViewModel::ChangeWallpaperComplete(bool success)
{
    // Refreshed after a failure as well as a success; the sound is for success alone.
    UpdateTheDisplayList();
    if (success)
        GameController::Instance()->SoundService->PlaySoundEffect("UnlockSomething", false);
}

void BuildViewModel::SelectDecorateElement(int id, bool triggerRefresh)
{
    // Searches the pool of cells and not the whole list, so an id that is scrolled out of the
    // cells does nothing.
    const auto cell = FirstOrDefault(Elements.Items(), [id](const Cell& candidate) {
        return candidate->DisplayObject && candidate->DisplayObject->GetId() == id;
    });
    if (!cell)
        return;
    cell->OnSelectedCommand.Execute();
    if (triggerRefresh)
        cell->RefreshThumbnail();
}

void BuildViewModel::OnUnlockDecoration(const Decoration& decoration)
{
    const auto cell = CellOf(decoration);
    // The button stays until the popup of the first unlock has closed; a second tap must not pay again.
    if (!cell || !decoration || UserDataService()->HasUserUnlockItem(*decoration))
        return;
    // Read before the payment, because the unlock itself can change what the cell says about cost
    // and state.
    const int cost = cell->UnlockCost;
    const bool isEarly = cell->State == Locked;
    const bool isGems = cell->IsGemUnlockItem;
    TransactionPlace place = TransactionPlace::EARLY_UNLOCK_DECO;
    // Cash for a floor tile that is not locked is booked as FLOOR_TILE. The same tile for gems, or
    // while still locked, stays EARLY_UNLOCK_DECO, and so does furniture.
    if (!isGems && !isEarly) {
        if (decoration->GetDecorationType() == DecorationTypeEnum::Wallpaper)
            place = TransactionPlace::WALLPAPER;
        else if (decoration->GetDecorationType() == DecorationTypeEnum::FloorTile)
            place = TransactionPlace::FLOOR_TILE;
    }
    // The unlock is granted even when the catalogue has gone by the time the player has answered; a second tap while
    // the question is open pays nothing.
    _payments.Spend(
        {cost, isGems}, place,
        Keep(this,
             [this, cell = WeakPtr<DecorateElementViewModel>(cell), decoration, isEarly, isGems, cost](bool paid) {
                 // The pool may have been rebuilt while the question was open. The weak cell is
                 // then null, and FinishUnlock refreshes the whole display instead.
                 if (paid)
                     FinishUnlock(cell.Lock(), decoration, isEarly, isGems, cost);
             }),
        {}, [decoration] { UserDataService()->AddUserUnlockItem(*decoration); });
}

// Reports a paid unlock to the analytics and then shows the popup. The cell may be null here, but
// the decoration must not be.
void BuildViewModel::FinishUnlock(const Cell& cell, const Decoration& decoration, bool isEarly, bool isGems, int cost)
{
    const auto data = UserDataService();
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    const auto kind = decoration->GetDecorationType();
    const std::string name = decoration->GetName();
    const int id = decoration->GetId();
    const char* parameter = kind == DecorationTypeEnum::Wallpaper   ? "Wallpaper"
                            : kind == DecorationTypeEnum::FloorTile ? "FloorTile"
                                                                    : "Furniture";
    // Differs from the parameter above for floor tiles alone: "Tile" here, "FloorTile" there.
    const char* event = kind == DecorationTypeEnum::Wallpaper   ? "Wallpaper"
                        : kind == DecorationTypeEnum::FloorTile ? "Tile"
                                                                : "Furniture";
    // An early unlock for gems of a wallpaper is sent as "EarlyUnlock_Wallpaper_gem_", with the
    // subtype at the end left empty. An early unlock for cash, or furniture that was not locked,
    // takes neither branch and sends nothing.
    if (isGems && isEarly) {
        StatisticsService::Instance()->LogTransaction(
            TransactionType::gems_out, TransactionSubType::unlock_furni,
            StatisticsService::GetTransactionSubSubTypeByFurnitureType(decoration->GetFurnitureSubSubType()), cost,
            decoration->GetUnlockId(), "", 0, "");
        analytics->LogEvent("UnlockEarly", parameter, name);
        const std::string suffix = kind == DecorationTypeEnum::Furniture
                                       ? StringExtensions::RemoveUnderscore(decoration->GetFurnitureSubSubType())
                                       : "";
        TenjinService::SendEvent(fmt::format("EarlyUnlock_{}_gem_{}", event, suffix), id);
    } else if (!isEarly && kind != DecorationTypeEnum::Furniture) {
        analytics->LogEvent("Unlock", parameter, name);
        // A floor tile bought for cash gives "Buy_Tile_cash_".
        TenjinService::SendEvent(fmt::format("Buy_{}_{}_", event, isGems ? "gem" : "cash"), id);
    }
    // Put off until the popup has closed, so the button and the cell change behind it and the
    // reward ticket does not open over it.
    const auto afterPopup = Keep(this, [this, cell, isGems] {
        HideSelectedUnlockButton();
        if (cell)
            cell->UpdateElement();
        else
            UpdateTheDisplayList();
        if (const auto menu = GameServices::MainMenu(); isGems && menu)
            menu->TryShowSpendGemRewardTicketViewModel();
    });
    const auto game = GameController::Instance();
    // Without a main menu no popup is shown, so the closing steps run at once instead of waiting
    // for it.
    if (game->MainMenu())
        game->ShowUnlockDecorPopup(decoration, afterPopup);
    else
        afterPopup();
}
