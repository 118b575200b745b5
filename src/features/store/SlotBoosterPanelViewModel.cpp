/*
 * Runs the booster picker: it fills one cell for each booster of the requested type, tracks the
 * selected one and uses it on confirm. A cell's tap toggles its selection, asks for a rewarded
 * video or gives way to a hint popup, and reaches the panel through a weak pointer. Init comes
 * first, as it stores the target, builds the cells and subscribes to rewards. Confirm, the hint
 * and DoClose all end in DisablePanel, which undoes what Init set up.
 */
#include "features/store/SlotBoosterPanelViewModel.h"

#include "controller/GameController.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/BoosterService.h"
#include "features/store/QoxaBooster.h"
#include "foundation/converters/Converters.h"
#include "foundation/time/TimeManager.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/furniture/FurnitureViewModel.h"

namespace {

DateTime Now()
{
    return TimeManager::Instance()->CurrentTime();
}

Ptr<BoosterService> Boosters()
{
    const auto game = GameController::Instance();
    return game ? game->BoosterService : nullptr;
}

}

std::string SlotBoosterElementViewModel::IconName() const
{
    return QoxaBooster->IconName() + (IsSelected ? "_select" : "");
}

void SlotBoosterElementViewModel::Tap()
{
    const auto panel = Panel.Lock();
    if (!panel)
        return;
    if (QoxaBooster->Quantity > 0) {
        IsSelected = !IsSelected;
        // The flag is flipped before the panel hears of it, because OnSelected takes a cell as the
        // target only if its IsSelected is already true.
        IsSelected ? panel->OnSelected(Self(this)) : panel->OnDeselected();
        return;
    }
    if (QoxaBooster->IsVideo()) {
        const auto row = QoxaBooster->Booster();
        if (QoxaBooster->EarnChance > 0 && Now() > QoxaBooster->NextAdDate && AdsManager::IsRewardedVideoReady()) {
            // The booster is left in a static of AdsManager, since the call below passes on only
            // the row's type name.
            AdsManager::QoxaBooster = QoxaBooster;
            AdsManager::DisplayRewardedAd(AdsManager::RewardType::AddBooster, AdsManager::BoostType::None, "",
                                          row ? row->TypeName : "");
        } else {
            ShowsNoAd = true;
        }
        return;
    }
    // Neither held nor to be earned by a video: the hint says where boosters come from.
    panel->DisablePanel();
    const auto game = GameController::Instance();
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::BoosterHint);
    const auto states = Korrin::Services::StateService::Instance();
    // When the popup state cannot be entered directly, the game returns to the normal state first
    // and opens the popup from the callback.
    if (game->CanGoPopupState())
        states->GoToPopupState();
    else
        states->GoToNormalState([states] { states->GoToPopupState(); });
}

void SlotBoosterElementViewModel::UpdateTimer()
{
    if (!QoxaBooster->IsVideo())
        return;
    const DateTime now = Now();
    // With no chance left the text counts down to the reset: at 10:00:00 with a reset at 10:01:30
    // the converter gets 90 seconds. Past the reset, each call asks the service to update the
    // chances until EarnChance reaches 1.
    if (QoxaBooster->EarnChance < 1) {
        if (now < QoxaBooster->ResetChanceDate) {
            TimeText = Converters::TimerText.Convert((QoxaBooster->ResetChanceDate - now).TotalSeconds(), 2).ToString();
        } else {
            TimeText = "ready soon";
            if (const auto boosters = Boosters())
                boosters->UpdateAdChance(*QoxaBooster);
        }
    } else {
        // The same strict date test as in Tap, so the text does not say "ready" while Tap would
        // still refuse for the date. Tap also needs a loaded video.
        TimeText = now > QoxaBooster->NextAdDate
                       ? "ready"
                       : Converters::TimerText.Convert((QoxaBooster->NextAdDate - now).TotalSeconds(), 2).ToString();
    }
}

void SlotBoosterPanelViewModel::ShowForSlot(const Ptr<SlotPanelViewModel>& host, const Ptr<DB::UserSlot>& slot)
{
    ShowViewModel<SlotBoosterPanelViewModel>(
        {.SlotHost = host, .Slot = slot, .Type = DB::BoosterType::RushOrderSingle, .IsScreen = true});
}

void SlotBoosterPanelViewModel::Init(Params parameters)
{
    _host = std::move(parameters);
    const auto boosters = Boosters();
    std::vector<Ptr<SlotBoosterElementViewModel>> cells;
    if (boosters)
        for (const auto& booster : boosters->GetQoxaBooster(_host.Type)) {
            // The service's boosters are aimed at this picker's target before the cells are made;
            // a target that is absent sets nothing.
            if (_host.Slot)
                booster->SetSlot(_host.Slot);
            if (const auto furniture = _host.FurnitureHost.Lock())
                booster->SetFurniture(furniture);
            cells.push_back(New<SlotBoosterElementViewModel>(booster, Self(this)));
        }
    SlotBoosterElementViewModelList.Reset(cells);
    _adRead = AdsManager::AddBoosterEvent.Subscribe(this, &SlotBoosterPanelViewModel::OnAdRead);
    TargetBooster = nullptr;
    // A slot's picker is a screen of the widget kit over its own shield, which already keeps the taps from what lies
    // behind: switched off, the widget kit's input would take the picker's own taps with it.
    if (_host.IsScreen)
        return;
    newframework::UIViewController::Instance()->EnableGlintEventSystem(false);
    // Remembered so that DisablePanel switches the input back on only if this picker switched it
    // off.
    _switchedInputOff = true;
}

void SlotBoosterPanelViewModel::OnSelected(const Ptr<SlotBoosterElementViewModel>& target)
{
    // Keeps the selection single, matching by BoosterId. With cells 4, 7 and 9 and 4 selected, a
    // tap on 7 clears 4 and 9 and makes 7 the target. If the matching cell is not selected, the
    // target becomes null.
    Ptr<SlotBoosterElementViewModel> selected;
    for (const auto& cell : SlotBoosterElementViewModelList) {
        if (cell->QoxaBooster->BoosterId != target->QoxaBooster->BoosterId)
            cell->IsSelected = false;
        else if (cell->IsSelected)
            selected = cell;
    }
    TargetBooster = selected;
}

void SlotBoosterPanelViewModel::OnDeselected()
{
    TargetBooster = nullptr;
}

void SlotBoosterPanelViewModel::OnConfirm()
{
    const auto target = TargetBooster.Get();
    const auto boosters = Boosters();
    if (!target || !boosters)
        return;
    const auto row = target->QoxaBooster->Booster();
    // A booster without a row gets Undefine, which leads to the place NONE below; it is still
    // handed to the service.
    const auto type = row ? row->BoosterType() : DB::BoosterType::Undefine;
    using enum DB::BoosterType;
    const TransactionPlace place = type == RushOrderAll || type == RushOrderSingle   ? TransactionPlace::ORDER
                                   : type == QuickSellAll || type == QuickSellSingle ? TransactionPlace::QUICK_SELL
                                                                                     : TransactionPlace::NONE;
    // The callback ignores its result flag, so the picker closes whatever the service reports.
    boosters->UseBooster(target->QoxaBooster, place, Weak(this, [this](bool) { DisablePanel(); }));
}

// Relies on Quantity being above 0 by now: at 0, Tap would go on to the video or the hint instead
// of selecting.
void SlotBoosterPanelViewModel::OnAdRead(const Ptr<::QoxaBooster>& booster)
{
    // The booster has been added already, so the tap selects it.
    for (const auto& cell : std::vector(SlotBoosterElementViewModelList.Items()))
        if (cell->QoxaBooster->BoosterId == booster->BoosterId)
            cell->Tap();
}

void SlotBoosterPanelViewModel::DisablePanel()
{
    // A video that ends after the picker has closed selects nothing in it.
    _adRead.Reset();
    if (std::exchange(_switchedInputOff, false))
        newframework::UIViewController::Instance()->EnableGlintEventSystem(true);
    // Set before the host is told, so a second or nested call stops here and the host hears only
    // once.
    if (std::exchange(_closed, true))
        return;
    // The host may let go of this view model when it hears.
    const auto self = Self(this);
    if (const auto slots = _host.SlotHost.Lock())
        slots->IsShowSlotBoosterOptions = false;
    if (const auto furniture = _host.FurnitureHost.Lock())
        furniture->IsShowSlotBoosterOptions = false;
    // The base is called directly, as this class's own DoClose would come back into DisablePanel.
    if (_host.IsScreen)
        BaseViewModel::DoClose();
}

bool SlotBoosterPanelViewModel::DoClose()
{
    DisablePanel();
    return true;
}
