/*
 * Builds the map's list of boutiques, keeps each cell's lock state and ready-order count current,
 * and takes the player from a selected cell to a purchase or straight to loading. A cell passes
 * its boutique to SelectedBoutique through a callback; an owned boutique goes on to LoadBoutique,
 * any other through the payment and OnBought first. Init must run before the counts refresh by
 * themselves, since it registers the game tick that drives them, and Dispose takes that tick away
 * again. The lock state comes from the user's level and owned boutiques, and is stored in the
 * cells by UpdateElement.
 */
#include "features/build/MultiBoutiquesPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Slot.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "net/NetworkStatus.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureMessages.h"

using namespace Korrin::Services;
using Korrin::Services::StateService;

namespace {

// Init registers the tick under this key and Dispose removes it by the same one, so both must use
// this constant.
constexpr auto ReadyOrdersTickKey = "MultiBoutiquesReadyOrders";

}

MultiBoutiquesElementViewModel::MultiBoutiquesElementViewModel(Ptr<DB::Boutique> boutique, bool isCurrentBoutique,
                                                               Callback selectedCB)
    : Boutique(std::move(boutique)), _selectedCB(std::move(selectedCB))
{
    IsCurrentBoutique = isCurrentBoutique;
    // Set before UpdateElement runs, which reads it to choose between the gem and the coin cost.
    IsGemBoutique = Boutique && Boutique->UnlockGem > 0;
    AddDisposable(
        UserDataService()->UserData()->UserLevel.Watch(Weak(this, &MultiBoutiquesElementViewModel::UpdateElement)));
    // The watch above reports later level changes; this call fills the name, level and cost at
    // once, which ReloadBoutiqueList needs to sort the new cells.
    UpdateElement();
    IsAnimated = false;
}

std::string MultiBoutiquesElementViewModel::IconName() const
{
    return Boutique ? fmt::format("boutique_icon_{}", Boutique->BoutiqueId) : std::string();
}

std::string MultiBoutiquesElementViewModel::BoutiqueThumbnail() const
{
    return Boutique ? Boutique->ShopThumbnailPath() : std::string();
}

std::string MultiBoutiquesElementViewModel::TimeLeftText(double secondsLeft)
{
    if (secondsLeft <= 0)
        return "Expiring soon!";
    return GetTimeString(TimeSpan::FromSeconds(secondsLeft));
}

void MultiBoutiquesElementViewModel::UpdateElement()
{
    if (!Boutique)
        return;
    const auto data = UserDataService();
    _boutiqueName = Boutique->BoutiqueName;
    _boutiqueLockLevel = Boutique->UnlockLevel;
    // With UnlockGem 20 and UnlockCoin 500 the cost shown is 20; with UnlockGem 0 it is 500.
    _boutiqueLockCost = IsGemBoutique ? Boutique->UnlockGem : Boutique->UnlockCoin;
    IsLevelLocked = data->UserData()->UserLevel < _boutiqueLockLevel;
    // The two locks exclude each other, and level comes first. For an unowned boutique of level 8,
    // a user at level 5 sees only the level lock; at level 8 that one clears and the buy lock
    // takes its place. An owned boutique above the user's level still counts as level locked.
    IsBuyLocked = !IsLevelLocked && !data->GetUserBoutiqueByBoutiqueId(Boutique->BoutiqueId);
    IsLocked = IsBuyLocked || IsLevelLocked;
    BoutiqueIconName.Notify();
}

void MultiBoutiquesElementViewModel::SelectBoutique()
{
    // A buy-locked boutique passes, because the callback is where it gets bought. The boutique in
    // play does not, so selecting it does nothing.
    if (_selectedCB && Boutique && !IsCurrentBoutique && (UserDataService()->UserData()->IsCheating || !IsLevelLocked))
        _selectedCB(Boutique);
}

void MultiBoutiquesPanelViewModel::Init()
{
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(ReadyOrdersTickKey, Weak(this, &MultiBoutiquesPanelViewModel::OnTick));
    ReloadBoutiqueList();
    CheckForReadyOrders();
}

void MultiBoutiquesPanelViewModel::OnTick(float time)
{
    // The count reads the slots and the cells, which only the main thread changes; the tick runs there too.
    if (time - _lastCheckTime < CheckOrderInterval)
        return;
    // The next check is measured from this tick, not from when it was due: after a check at 31 the
    // next comes at 61 or later. The start value of 0 leaves the first seconds to the count that
    // Init makes.
    _lastCheckTime = time;
    CheckForReadyOrders();
}

void MultiBoutiquesPanelViewModel::ReloadBoutiqueList()
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    std::string log;
    std::vector<Cell> cells;
    for (const auto& boutique : data->BoutiqueList()) {
        log += boutique->BoutiqueName + boutique->StartTime.ToString() + " ::" + boutique->EndTime.ToString();
        // Left out of the list, though already in the log text. Without a game, no boutique is
        // filtered out and none is marked as current.
        if (game && !game->IsBoutiqueAvailable(boutique))
            continue;
        cells.push_back(
            New<MultiBoutiquesElementViewModel>(boutique, game && boutique->BoutiqueId == game->CurrentBoutiqueId,
                                                Weak(this, &MultiBoutiquesPanelViewModel::SelectedBoutique)));
    }
    Log::Info("ReloadBoutiqueList\n{}", log);
    // Being stable, the sort keeps boutiques of equal unlock level in the order of the user data's
    // list.
    std::ranges::stable_sort(cells, {}, [](const Cell& cell) { return cell->BoutiqueLockLevel(); });
    // The old cells are disposed while the list still holds them, because Reset replaces its
    // contents.
    for (const Cell& old : BoutiqueList.Items())
        old->Dispose();
    BoutiqueList.Reset(std::move(cells));
    // New cells carry no counts yet; counting here spares them the wait for the next due tick.
    CheckForReadyOrders();
}

// Goes through all user slots once for each unlocked cell, so the work grows with cells times
// slots. That is why the tick spaces the calls out.
void MultiBoutiquesPanelViewModel::CheckForReadyOrders()
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    const float now = data->GameTime();
    int total = 0;
    for (const Cell& cell : BoutiqueList.Items()) {
        // A locked cell keeps the count it had and adds nothing to the total.
        if (cell->IsLocked)
            continue;
        const int boutiqueId = cell->Boutique->BoutiqueId;
        int count = 0;
        for (const auto& userSlot : data->UserSlotList().Items()) {
            // A user slot names only its slot; the slot's own row tells which boutique it belongs
            // to. A user slot whose row is not found is not counted.
            const auto slot = data->GetSlot(userSlot->SlotId);
            if (slot && slot->BoutiqueId == boutiqueId && userSlot->ProductId > 0 && userSlot->ReceiveTime <= now)
                ++count;
        }
        cell->NotificationCount = count;
        // The boutique in play gets its own count but stays out of the total: with 2 ready there
        // and 1 and 4 in two others, the total is 5.
        if (!game || boutiqueId != game->CurrentBoutiqueId)
            total += count;
    }
    // Written once after the loop, so that no partial sum is ever stored in the property.
    TotalReadyCount = total;
}

void MultiBoutiquesPanelViewModel::OnEnter()
{
    _hasEnteredMap = true;
    QoxaGoogleAnalyticsService::Instance()->LogScreen("Map");
}

void MultiBoutiquesPanelViewModel::OnLeave()
{
    for (const Cell& cell : BoutiqueList.Items()) {
        if (cell->IsAnimated)
            cell->IsAnimated = false;
    }
    _hasEnteredMap = false;
}

void MultiBoutiquesPanelViewModel::SelectedBoutique(const Ptr<DB::Boutique>& boutique)
{
    const auto game = GameController::Instance();
    const auto data = UserDataService();
    // The level is checked again because this method is public and can be reached without a cell.
    // A selection made while a shop is loading is dropped, not queued.
    if (game->ShopLoading || data->UserData()->UserLevel < boutique->UnlockLevel)
        return;
    if (data->GetUserBoutiqueByBoutiqueId(boutique->BoutiqueId)) {
        LoadBoutique(boutique);
        return;
    }
    const Price price = Price::Of(boutique->UnlockGem, boutique->UnlockCoin);
    // Kept alive: the boutique is granted even when the map has gone by the time the player has answered.
    // The boutique is written in the payment's own transaction.
    _payments.Spend(price, TransactionPlace::BOUTIQUE,
                    Keep(this,
                         [this, boutique, price](bool paid) {
                             // When the payment does not go through, nothing changes here and the
                             // boutique can be selected again.
                             if (paid)
                                 OnBought(boutique, price);
                         }),
                    {}, [id = boutique->BoutiqueId] { UserDataService()->CreateUserBoutique(id); });
}

// Runs once the payment has succeeded: it records the purchase, refreshes the cell, then opens the
// boutique. LoadBoutique checks ownership again, so the boutique must have been granted by now.
void MultiBoutiquesPanelViewModel::OnBought(const Ptr<DB::Boutique>& boutique, Price price)
{
    boutiqueUnlocked = true;
    StatisticsService::Instance()->LogTransaction(price.IsGems ? TransactionType::gems_out : TransactionType::coins_out,
                                                  TransactionSubType::boutique_unlocked, TransactionSubSubType::none,
                                                  price.Amount, boutique->BoutiqueId, boutique->BoutiqueName, 0, "");
    // A gem boutique gets an event name of its own with the value 1; coin boutiques share one
    // event name and send their id as the value.
    if (price.IsGems)
        TenjinService::SendEvent("Unlock_Boutique_" + boutique->BoutiqueNameShort, 1);
    else
        TenjinService::SendEvent("Unlock_Boutique", boutique->BoutiqueId);
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->LogProgressionEvent("Unlock_Boutique", UserDataService()->UserData()->UserLevel,
                                   boutique->BoutiqueNameShort);
    analytics->LogRetentionModel("UnlockMap");
    // Buying does not alter the user level that the cells watch, so the buy lock would stay on
    // without this refresh.
    for (const Cell& cell : BoutiqueList.Items()) {
        if (cell->Boutique == boutique)
            cell->RefreshAfterBuy();
    }
    LoadBoutique(boutique);
}

// True means that the way to the loading panel has been started, not that the boutique has loaded.
// False means that an alert was shown instead and the player stays where they are.
bool MultiBoutiquesPanelViewModel::LoadBoutique(const Ptr<DB::Boutique>& boutique)
{
    if (!UserDataService()->GetUserBoutiqueByBoutiqueId(boutique->BoutiqueId)) {
        ShowAlert(AlertFactory::CreateBoutiqueLockedAlert(boutique->BoutiqueName));
        return false;
    }
    if (!boutique->IsObjectDownloaded()) {
        ShowAlert(Vessa::Net::NetworkStatus::HaveNetwork()
                      ? AlertFactory::CreateBoutiqueDownloadingAlert(boutique->BoutiqueName)
                      : AlertFactory::CreateNetworkProblemAlert(""));
        for (const Cell& cell : BoutiqueList.Items()) {
            if (cell->Boutique == boutique)
                cell->UpdateElement();
        }
        return false;
    }
    _hasEnteredMap = false;
    Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
    // The callback captures the id alone, so it depends on neither this panel nor the boutique,
    // and it looks the game up afresh when it runs.
    const int boutiqueId = boutique->BoutiqueId;
    StateService::Instance()->GoToNormalState([boutiqueId] {
        if (const auto game = GameController::Instance(); game && game->MainMenu())
            game->MainMenu()->ShowFullScreenLoadingPanel(LoadType::BOUTIQUE, boutiqueId, {});
    });
    return true;
}

void MultiBoutiquesPanelViewModel::ReloadBoutique()
{
    const auto game = GameController::Instance();
    if (game->MainMenu())
        game->MainMenu()->TabCommand.Execute(static_cast<int>(IMainMenu::MapTab));
    // With no boutique in play, the map tab is all that opens.
    if (const auto boutique = game->CurrentBoutique())
        LoadBoutique(boutique);
}

void MultiBoutiquesPanelViewModel::HighlightBoutique(const Ptr<DB::Boutique>& boutique)
{
    const auto game = GameController::Instance();
    if (game->MainMenu())
        game->MainMenu()->TabCommand.Execute(static_cast<int>(IMainMenu::MapTab));
    // Matches by id, so a different object for the same boutique works too. A null boutique opens
    // the map and highlights nothing. Earlier highlights are not cleared here; OnLeave does that.
    for (const Cell& cell : BoutiqueList.Items()) {
        if (boutique && cell->Boutique->BoutiqueId == boutique->BoutiqueId)
            cell->IsAnimated = true;
    }
}

void MultiBoutiquesPanelViewModel::Back()
{
    StateService::Instance()->GoToNormalState();
}

void MultiBoutiquesPanelViewModel::Dispose()
{
    // The tick goes first, so that no count is started by it once the cells are disposed.
    if (const auto game = GameController::Instance())
        game->RemoveGameTickAction(ReadyOrdersTickKey);
    for (const Cell& cell : BoutiqueList.Items())
        cell->Dispose();
    BaseViewModel::Dispose();
}

DESCRIBE(MultiBoutiquesElementViewModel)
{
    Base<BaseViewModel>();
}

DESCRIBE(MultiBoutiquesPanelViewModel)
{
    Base<BaseViewModel>();
}
