/*
 * Keeps the numbers, prices and visibility of the rack, table and expansion cells, and carries out
 * the purchase of a boutique's next level. The panel switches the cells through SetActive, which
 * also makes the expansion cell reload its values. A confirm pays and writes the new level in one
 * transaction, then the paid callback starts the banner. The view reports the end of the banner,
 * and only then are the boutique and the decorate screen reloaded and confirms accepted again.
 * Racks and tables instead follow the furniture service's counts.
 */
#include "features/build/FurnitureCapacityViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FurnitureType.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FurnitureService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;

// Picks the icon and the unlock level by type. The last two steps keep their order: SetVisibility
// compares against the unlock level set above, and for the expansion cell it may turn
// ShowConfirmCancel on again.
FurnitureCapacityElementViewModel::FurnitureCapacityElementViewModel(int furnitureTypeId,
                                                                     const Ptr<::DecorateViewModel>& decorate)
    : _furnitureTypeId(furnitureTypeId), _decorate(decorate)
{
    if (furnitureTypeId == ExpandTypeId) {
        FurnitureTypeIcon = DB::FurnitureType::ExpandImagePath();
        // The switch works through the level: with the feature on, 1 lets a level 20 player pass;
        // with it off, 99 keeps the same player out.
        _minUnlockLevel = GameController::ExpandBoutiqueFeature ? 1 : 99;
    } else {
        const auto data = UserDataService();
        // A type without a row leaves the icon unset and the cell otherwise usable.
        if (const auto type = FirstOrDefault(data->FurnitureTypeList(),
                                             [&](const auto& row) { return row->FurnitureTypeId == furnitureTypeId; }))
            FurnitureTypeIcon = type->FurnitureImagePath();
        RefreshOccupied();
        _minUnlockLevel = data->FurnitureMinLevel(0, furnitureTypeId);
    }
    ShowConfirmCancel = false;
    SetVisibility();
}

// The screen is held weakly, so a cell does not keep it alive. The result may be null when neither
// the screen nor a main menu exists, and callers have to test it.
Ptr<::DecorateViewModel> FurnitureCapacityElementViewModel::Decorate() const
{
    if (const auto decorate = _decorate.Lock())
        return decorate;
    const auto game = GameController::Instance();
    return game && game->MainMenu() ? game->MainMenu()->DecorateViewModel.Get() : nullptr;
}

// Without a game or its furniture service the numbers stay as they were. The maximum is asked for
// the boutique in play, so it has to be read again after a change of boutique.
void FurnitureCapacityElementViewModel::RefreshOccupied()
{
    const auto game = GameController::Instance();
    if (!game || !game->FurnitureService)
        return;
    CurrentOccupiedCapacity = game->FurnitureService->GetOccupiedCapacity(_furnitureTypeId);
    CurrentMaxCapacity = game->FurnitureService->GetCurrentMaxCapacity(game->CurrentBoutiqueId, _furnitureTypeId);
}

// The unlock level itself counts as reached. The panel's constructor ends with Hide, so its cells
// start hidden whatever this decides.
void FurnitureCapacityElementViewModel::SetVisibility()
{
    SetActive(UserDataService()->UserData()->UserLevel >= _minUnlockLevel);
}

void FurnitureCapacityElementViewModel::SetActive(bool active)
{
    Active = active;
    UpdateSelf();
}

// Does nothing for racks and tables. It runs on each SetActive, so the expansion cell reads its
// level and prices afresh whenever it is shown.
void FurnitureCapacityElementViewModel::UpdateSelf()
{
    if (_furnitureTypeId != ExpandTypeId)
        return;
    ShowConfirmCancel = Active.Get();
    const auto data = UserDataService();
    // Stands before the early returns so that hiding the cell brings the store-all button back. At
    // level 6 the button is on while the cell is hidden and off while it shows; at level 5 it is
    // off either way.
    if (const auto decorate = Decorate())
        decorate->RemoveAllBtnEnabled = data->UserData()->UserLevel >= RemoveAllUnlockLevel && !Active;
    const auto game = GameController::Instance();
    if (!Active || !game || !data->HasNextExpandBoutiqueLevel(game->CurrentBoutiqueId))
        return;
    const int boutiqueId = game->CurrentBoutiqueId;
    const auto next = data->GetNextLevelBoutiqueByBoutiqueId(boutiqueId);
    const auto boutique = data->GetBoutique(boutiqueId);
    const auto owned = data->GetUserBoutiqueByBoutiqueId(boutiqueId);
    if (!next || !boutique || !owned)
        return;
    // With five expansion rows and a boutique at level 2, the labels read 2 and 5.
    CurrentOccupiedCapacity = owned->BoutiqueLevel;
    CurrentMaxCapacity = static_cast<int>(data->GetExpandBoutiqueByBoutiqueId(boutiqueId).size());
    GemPrice = next->GemCost;
    CoinPrice = next->CoinCost;
    const auto last = data->GetMaxLevelBoutiqueByBoutiqueId(boutiqueId);
    // Composed before the purchase, about the level on offer: with levels up to 5 and the boutique
    // at 4, next and last are both 5, so the text announces the maximum size.
    ExpandBoutiqueCongratsMessage =
        last && last->BoutiqueLevel == next->BoutiqueLevel
            ? fmt::format("You successfully expanded your {} boutique! You have reached the maximum size for this "
                          "boutique!",
                          boutique->BoutiqueName)
            : fmt::format("You successfully expanded your {} boutique!", boutique->BoutiqueName);
    ExpandBoutiqueCongratsThumbnail = boutique->ShopThumbnailPath();
    ExpandBoutiqueCongratsIcon = fmt::format("boutique_icon_{}", boutiqueId);
    // Written last, so that the layout is asked for when the prices, which decide the visible
    // buttons, are already in place.
    UpdateGrid = true;
}

void FurnitureCapacityElementViewModel::OnSelect()
{
    GameController::Instance()->ShowBuyCapacityPopup(_furnitureTypeId, {});
}

void FurnitureCapacityElementViewModel::OnConfirm(const std::string& currency)
{
    // Only the expansion cell pays; a paid expansion waits for its banner, for a second confirm would pay again.
    if (_furnitureTypeId != ExpandTypeId || _isExpanding)
        return;
    const auto game = GameController::Instance();
    const auto next = UserDataService()->GetNextLevelBoutiqueByBoutiqueId(game->CurrentBoutiqueId);
    // At the highest level there is nothing left to buy, and nothing is charged.
    if (!next)
        return;
    // Any text other than "coin" pays in gems; the flag in the price is true for gems.
    const bool isCoins = currency == "coin";
    const Price price{isCoins ? next->CoinCost : next->GemCost, !isCoins};
    // Copied before the payment, so that the level goes to the boutique the player confirmed, even
    // if another one is in play when the payment completes.
    const int boutiqueId = game->CurrentBoutiqueId;
    const int newLevel = next->BoutiqueLevel;
    // Kept alive: what is paid for is granted even when the screen has gone.
    // The new level is written in the payment's own transaction, so that a quit during the banner loses neither.
    _payments.Spend(price, TransactionPlace::EXPAND_BOUTIQUE,
                    Keep(this,
                         [this, boutiqueId, newLevel](bool paid) {
                             // An unpaid attempt changes nothing here, and the player can confirm
                             // again.
                             if (paid)
                                 OnPaid(boutiqueId, newLevel);
                         }),
                    {}, [boutiqueId, newLevel] { UserDataService()->BoutiqueLevelUp(boutiqueId, newLevel); });
}

// Only the effects of the purchase: the banner, the events and the sound. The level itself was
// passed to the payment in OnConfirm.
void FurnitureCapacityElementViewModel::OnPaid(int boutiqueId, int newLevel)
{
    _isExpanding = true;
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    ShowExpandBoutiqueCongrats = true;
    const auto boutique = data->GetBoutique(boutiqueId);
    // An unknown boutique still sends its events, with the short name left empty.
    const std::string shortName = boutique ? boutique->BoutiqueNameShort : "";
    const int level = data->UserData()->UserLevel;
    TenjinService::SendEvent("ExpandBoutique_" + shortName, newLevel);
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->LogGameActionEvent("ExpandBoutique", level);
    analytics->LogRetentionModel("ExpandBoutique_Reach");
    analytics->LogEvent("ExpandBoutique" + shortName, fmt::format("ExpandLv_{}", newLevel), std::to_string(level));
    if (game->SoundService)
        game->SoundService->PlaySoundEffect("UnlockSomething", false);
}

void FurnitureCapacityElementViewModel::OnCongratsFinish()
{
    // Lets the reload run once for each paid expansion; a finish without one is ignored.
    if (!_isExpanding)
        return;
    _isExpanding = false;
    const auto game = GameController::Instance();
    if (game->MainMenu() && game->MainMenu()->MultiBoutiquesPanelViewModel.Get())
        game->MainMenu()->MultiBoutiquesPanelViewModel.Get()->ReloadBoutique();
    if (const auto decorate = Decorate()) {
        decorate->InitFurnitureType(0);
        decorate->ResetUIState();
    }
    OnCancel();
}

void FurnitureCapacityElementViewModel::OnCancel()
{
    if (const auto decorate = Decorate())
        decorate->HideFurnitureCommand.Execute();
}

FurnitureCapacityViewModel::FurnitureCapacityViewModel(const Ptr<::DecorateViewModel>& decorate)
{
    using Element = FurnitureCapacityElementViewModel;
    // The cells come first, because the watches and Hide below reach through them without a test.
    RackCapacityElementViewModel = New<Element>(Element::RackTypeId, decorate);
    TableCapacityElementViewModel = New<Element>(Element::TableTypeId, decorate);
    ExpandBoutiqueCapacityElementViewModel = New<Element>(Element::ExpandTypeId, decorate);
    if (const auto game = GameController::Instance(); game && game->FurnitureService) {
        auto& service = *game->FurnitureService;
        AddDisposable(service.Watch("CurrentRacksOnBoutique",
                                    Weak(this, [this] { RackCapacityElementViewModel.Get()->RefreshOccupied(); })));
        AddDisposable(service.Watch("CurrentTablesOnBoutique",
                                    Weak(this, [this] { TableCapacityElementViewModel.Get()->RefreshOccupied(); })));
    }
    Hide();
}

// At most one cell matches. A type without a cell, such as 0, hides all three and the callback
// receives false.
void FurnitureCapacityViewModel::Show(int furnitureTypeId, const std::function<void(bool)>& callBack)
{
    using Element = FurnitureCapacityElementViewModel;
    RackCapacityElementViewModel.Get()->SetActive(furnitureTypeId == Element::RackTypeId);
    TableCapacityElementViewModel.Get()->SetActive(furnitureTypeId == Element::TableTypeId);
    ExpandBoutiqueCapacityElementViewModel.Get()->SetActive(furnitureTypeId == Element::ExpandTypeId);
    // Comes after the three switches, since the view lays the grid out at once and would otherwise
    // place the previous cells.
    TriggerRefreshGrid = true;
    if (callBack)
        callBack(RackCapacityElementViewModel.Get()->Active || TableCapacityElementViewModel.Get()->Active ||
                 ExpandBoutiqueCapacityElementViewModel.Get()->Active);
}

void FurnitureCapacityViewModel::Hide()
{
    RackCapacityElementViewModel.Get()->SetActive(false);
    TableCapacityElementViewModel.Get()->SetActive(false);
    ExpandBoutiqueCapacityElementViewModel.Get()->SetActive(false);
    TriggerRefreshGrid = true;
}

DESCRIBE(FurnitureCapacityElementViewModel)
{
    Base<BaseViewModel>();
}

DESCRIBE(FurnitureCapacityViewModel)
{
    Base<BaseViewModel>();
}
