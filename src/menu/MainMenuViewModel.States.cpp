/*
 * Moves the main menu from one state to another and sets up or clears away what each state needs.
 * A ChangeStateMessage ends in ChangeState, which leaves the old state, records the pair in
 * _preState and _state, and then enters the new one. What Enter sets on the shared slot bar, the
 * tab index and the GameController flags is undone by the matching branch of Leave, so a change on
 * one side usually needs its partner on the other. Decorate is entered in two parts: the shell at
 * once, and the chosen furniture at the end of the frame, from the stored _decorateStateParam.
 */
#include "menu/MainMenuViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/contests/Contest.h"
#include "data/user/UserData.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/contests/ContestViewModel.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/MysteryService.h"
#include "features/orders/OrderViewModel.h"
#include "features/quests/QuestService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/Messenger.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "net/NetworkStatus.h"
#include "player/FilterParm.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/camera/CameraController.h"

#include <utility>

using Korrin::Services::QoxaGoogleAnalyticsService;
using Vessa::GameTime;
using Vessa::Net::NetworkStatus;
using namespace Korrin::Services;
using Vessa::Threading::UIThreadDispatcher;

namespace {

// Dereferences the singleton unchecked, so everything here relies on a GameController existing by
// then.
GameController& Game()
{
    return *GameController::Instance();
}

// Counterpart of the HideCharacters calls made on entering Decorate and Contest.
void ShowCharacters()
{
    Game().CharacterService->ShowCharacters(true);
}

/// The boutique's furniture and shoppers put down what was selected on them.
void PublishNormalModes()
{
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    Messenger::Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
}

}

// The parameter must not be null, and it travels by reference: whatever needs it after the call
// has to copy it, as OnEnterDecorateState does.
void MainMenuViewModel::OnChangeStateMessage(const ChangeStateMessage& message)
{
    ChangeState(*message.Param, message.CallBack);
}

// A request for the current state skips the transition but still closes the status bar popups and
// runs the callback. A Contest refused for want of a network returns early, and its callback does
// not run.
void MainMenuViewModel::ChangeState(const ChangeStateBaseParameter& param, const Action& callBack)
{
    // The screen that asked may close while the change runs; the request stays with the caller's message.
    const auto self = Self(this);
    StatusBar->CloseStatusBarPopups(true);
    if (param.State != _state) {
        // A contest needs the network. It is asked before the old state is left, so that a refusal leaves the
        // game as it was (the follow-up request for Normal then changes nothing when it is Normal already).
        if (param.State == MainState::Contest && !NetworkStatus::HaveNetwork()) {
            ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
            StateService::Instance()->GoToNormalState();
            return;
        }
        // Leave must run while the slot bar and the flags are still as the old state set them,
        // before Enter overwrites them.
        Leave(_state);
        _preState = _state;
        _state = param.State;
        // Placed after both assignments because it compares _preState with _state.
        KeepTheCameraOfDecorate();
        // Comes last because entering a state may itself ask for another, as Normal does for
        // Popup; by then the bookkeeping of this change is complete.
        Enter(param);
    }
    if (callBack)
        callBack();
}

// Stores the camera view on entering Decorate and flies back to it when Decorate is left straight
// for Normal. Going from Decorate to Popup and then to Normal does not fly back: the view is
// dropped on reaching Popup, so the step to Normal finds none.
void MainMenuViewModel::KeepTheCameraOfDecorate()
{
    const auto camera = Vessa::Simulation::CameraController::Instance();
    if (_state == MainState::Decorate) {
        if (camera && !_cameraBeforeDecorate)
            _cameraBeforeDecorate = CameraView{camera->TargetPosition(), camera->IdealDistance()};
        return;
    }
    // Emptied before the checks, so a stored view serves at most once and cannot turn up again
    // after a later visit.
    const auto before = std::exchange(_cameraBeforeDecorate, std::nullopt);
    if (!camera || !before || _preState != MainState::Decorate || _state != MainState::Normal)
        return;
    camera->FlyTo(before->Position, true);
    camera->ZoomTo(before->Distance, true);
}

// Gives back visibility alone. CanHide has to be released separately, by UpdateHeaderUI or by the
// branch of Leave that calls this.
void MainMenuViewModel::RestoreSlotBar()
{
    SlotPanel->IsShow = _slotBarIsActive;
}

// The old visibility must be saved before it is overwritten. With the bar open on entering
// Contest, _slotBarIsActive becomes true and IsShow false, and Leave then puts true back. There is
// one saved value, so locks do not nest; each needs its RestoreSlotBar before the next.
void MainMenuViewModel::LockSlotBar(bool show)
{
    _slotBarIsActive = SlotPanel->IsShow;
    SlotPanel->IsShow = show;
    SlotPanel->CanHide = false;
}

void MainMenuViewModel::Leave(MainState state)
{
    auto& game = Game();
    // The screen of a full-screen state is its tab; leaving the state closes it, or it would stay over the boutique.
    if (state == MainState::Order || state == MainState::Decorate || state == MainState::DressUpStaff ||
        state == MainState::Contest)
        SelectedIndex = NoTab;
    switch (state) {
    case MainState::Normal:
        // Ordinary actions on furniture and characters are allowed in Normal alone;
        // OnEnterNormalState switches both on again.
        game.FurnitureService->CanDoNormalAction = false;
        game.CharacterService->SetCanDoNormalAction(false);
        break;
    case MainState::Order:
        game.IsOrderTabOpen = false;
        RestoreSlotBar();
        // UpdateHeaderUI assigns CanHide from the message, which replaces the false set on
        // entering Order.
        UpdateHeaderUI(HeaderUIMessage::Restore());
        OrderViewModel->OnLeave();
        break;
    case MainState::Decorate:
        RestoreSlotBar();
        UpdateHeaderUI(HeaderUIMessage::Restore());
        DecorateViewModel.Get()->OnLeave();
        game.CanClickToClose = true;
        ShowCharacters();
        game.IsDecorateTabOpen = false;
        break;
    case MainState::DressUpStaff:
        game.IsDressupTabOpen = false;
        // The slot bar stays folded, its handle showing, until the player opens it.
        UpdateHeaderUI(HeaderUIMessage::Restore());
        DressupViewModel->OnLeave();
        break;
    case MainState::Popup:
        SlotPanel->CanHide = true;
        RestoreSlotBar();
        ShowCharacters();
        break;
    case MainState::Contest:
        RestoreSlotBar();
        SlotPanel->CanHide = true;
        ContestViewModel->OnLeave();
        ShowCharacters();
        game.CanClickToClose = true;
        break;
    case MainState::Map:
        game.SwitchingMap = false;
        // Map is not among the states tested above the switch, so it closes its own tab here.
        SelectedIndex = NoTab;
        break;
    default: break;
    }
}

// The casts are unchecked: the State in the parameter has to match its real type, so a request for
// Order must be a ChangeToOrderStateParameter.
void MainMenuViewModel::Enter(const ChangeStateBaseParameter& param)
{
    auto& game = Game();
    switch (param.State) {
    case MainState::Normal: OnEnterNormalState(); break;
    case MainState::Order: OnEnterOrderState(static_cast<const ChangeToOrderStateParameter&>(param)); break;
    case MainState::Decorate: OnEnterDecorateState(static_cast<const ChangeToDecorateStateParameter&>(param)); break;
    case MainState::DressUpStaff:
        OnEnterDressUpStaffState(static_cast<const ChangeToDressUpStateParameter&>(param));
        break;
    case MainState::Popup: DoPopup(0); break;
    case MainState::Contest: OnEnterContestState(static_cast<const ChangeToContestStateParameter&>(param)); break;
    case MainState::Map:
        game.SwitchingMap = true;
        PublishNormalModes();
        SelectedIndex = MapTab;
        break;
    default: break;
    }
}

// Switches the boutique back on, refreshes its counters, and then takes the first branch that
// applies: the mystery panel, the popup for a quest finished in a contest, or the popups waiting
// in the queue.
void MainMenuViewModel::OnEnterNormalState()
{
    auto& game = Game();
    game.FurnitureService->CanDoNormalAction = true;
    game.CharacterService->SetCanDoNormalAction(true);
    if (game.QuestService()) {
        TextureQuestCharacterIconName = game.QuestService()->GetAvailCharacterThumbnail();
        game.QuestService()->RefreshNewQuestIndicator();
    }
    if (!game.CharacterService->CanSelectCharacter)
        ShowCharacters();
    MultiBoutiquesPanelViewModel->CheckForReadyOrders();
    SlotPanel->UpdateSlotsTime();
    RefreshReadyContestCount();

    const auto popups = game.QueuePopupService;
    const auto user = UserDataService()->UserData();
    // Each condition must hold, and the service is tested for null before it is asked anything.
    // With MysteryBoxPick at 0 the chain moves on to the quest test.
    if (!game.IsMysteryLocked() && game.MysteryService && game.MysteryService->IsUnlockFirstItem() &&
        game.CanAutoShowMysteryPenal && GameTime::IsStartGameServerTimeReady() && user->MysteryBoxPick >= 1) {
        CheckAndShowMysteryPanel(true);
    } else if (_preState == MainState::Contest && game.QuestService() && game.QuestService()->HaveFinishedQuest()) {
        StateService::Instance()->GoToPopupState();
    } else {
        // A queue that holds something other than a level-up or a quest start neither logs the
        // screen nor opens Popup here.
        if (popups->QueueCount() == 0)
            QoxaGoogleAnalyticsService::Instance()->LogScreen("MainMenu");
        if (popups->HaveLevelUpPopupInQueue() || popups->HavQuestAutoStartPopupInQueue())
            StateService::Instance()->GoToPopupState();
        if (!isFirstLaunch)
            TriggerContestPopups();
    }
    // Reached after whichever branch ran above, even when Popup has just been requested.
    if (_contestPopupWaiting)
        OnContestPopupReady();
    StatusBar->ContestIndicatorViewModel->Refresh();
}

// Ids below 1 mean not given, and product goes before brand, brand before category. ProductId
// 13843 with BrandId 0 and CategoryId 4 chooses that product on the Catogory tab.
void MainMenuViewModel::OnEnterOrderState(const ChangeToOrderStateParameter& param)
{
    Game().IsOrderTabOpen = true;
    PublishNormalModes();
    SelectedIndex = OrderTab;
    // The same steps as LockSlotBar(true); RestoreSlotBar in Leave depends on the value saved
    // here.
    _slotBarIsActive = SlotPanel->IsShow;
    SlotPanel->IsShow = true;
    SlotPanel->CanHide = false;
    SlotPanel->ShortenList = true;
    OrderViewModel.Notify();
    const auto order = OrderViewModel.Get();
    if (param.ProductId >= 1) {
        using Tab = ::OrderViewModel::OrderTab;
        order->ChooseProduct(param.ProductId, param.BrandId >= 1      ? Tab::Brand
                                              : param.CategoryId >= 1 ? Tab::Catogory
                                                                      : Tab::None);
    } else if (param.BrandId >= 1) {
        order->ChooseBrand(param.BrandId);
    } else if (param.CategoryId >= 1) {
        order->ChooseCategory(param.CategoryId);
    }
    // Follows the choices above, so OnEnter finds them already made.
    order->OnEnter();
    QoxaGoogleAnalyticsService::Instance()->LogScreen("Order");
}

void MainMenuViewModel::OnEnterDecorateState(const ChangeToDecorateStateParameter& param)
{
    auto& game = Game();
    PublishNormalModes();
    SelectedIndex = DecorateTab;
    LockSlotBar(false);
    game.CharacterService->HideCharacters();
    game.IsDecorateTabOpen = true;
    // Read frames later, when the request has gone.
    _decorateStateParam = param;
    DecorateViewModel.Get()->TaskId = param.TaskId;
    DecorateViewModel.Notify();
    UIThreadDispatcher::Instance()->EnqueueOnMainThread(ShowDecorateShortCut());

    // The contest may be missing. A tip asked for without one is dropped, while
    // ShowContestIndicator alone is still enough to go on.
    const auto contest = UserDataService()->GetContest(StatusBar->ContestIndicatorViewModel->ActiveContestId);
    if ((param.ShowContestTip && contest) || param.ShowContestIndicator)
        ShowContestHints(param.ShowContestTip ? contest : nullptr, param.ShowContestIndicator);
}

void MainMenuViewModel::ShowContestHints(const Ptr<DB::Contest>& tipOf, bool showDetails)
{
    // Runs later, so it looks the menu up afresh and does nothing once the player has left
    // Decorate.
    const auto showRequirements = [] {
        const auto menu = GameController::Instance()->MainMenuViewModel;
        if (menu && menu->CurrentState() == MainState::Decorate)
            menu->StatusBar->ContestIndicatorViewModel->ShowContestDetailsCommand.Execute();
    };
    // Ten frames on, when the decorate screen stands: the tip of the contest found on entering counts down first, and
    // its requirements follow once it has closed, when the last way into the screen asks for them.
    Game().DelayFrame(10, Weak(this, [this, tipOf, showDetails, showRequirements] {
                          if (!tipOf) {
                              if (showDetails)
                                  showRequirements();
                              return;
                          }
                          // The requirements wait for this tip's callback, which asks the stored
                          // parameter instead of showDetails: a newer entry into Decorate decides.
                          ShowViewModel<ContestTipViewModel>(
                              {.Title = tipOf->Title, .TipImagePath = tipOf->TipImagePath(), .Duration = 3},
                              Weak(this, [this, showRequirements](const Value&) {
                                  if (_decorateStateParam.ShowContestIndicator)
                                      UIThreadDispatcher::Instance()->EnqueueOnMainThread(showRequirements);
                              }));
                      }));
}

Routine MainMenuViewModel::ShowDecorateShortCut()
{
    co_yield EndOfFrame{};
    // The player may have left during the wait; entering the screen now would set it up over
    // another state.
    if (_state != MainState::Decorate)
        co_return;
    const auto decorate = DecorateViewModel.Get();
    const auto& param = _decorateStateParam;
    // Manufacturer goes before type, and type before a single piece. TypeId is tested against 0,
    // not for 1 or more, so that -1 gets through.
    if (param.ManuId >= 1) {
        decorate->ChooseManufacturer(param.ManuId, param.FurnitureId);
    } else if (param.TypeId != 0) {
        // -1 is the list of the boutique's next size.
        decorate->ChooseFurnitureType(param.TypeId, param.FurnitureId);
    } else if (param.FurnitureId > 0) {
        // Of the three branches this one alone replaces the deco filter, and it does so even when
        // the furniture is not found.
        UserDataService()->DecoFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DECO);
        if (const auto furniture = UserDataService()->GetFurniture(param.FurnitureId))
            decorate->ChooseFurnitureType(furniture->FurnitureTypeId, param.FurnitureId);
        else
            Log::Info("Attempt ShowDecorateShortCut but invalid params");
    }
    decorate->OnEnter();
    QoxaGoogleAnalyticsService::Instance()->LogScreen("Decorate");
}

// Unlike Order, Decorate and Contest, this saves no slot bar visibility, so Leave has none to
// restore. OnEnter of the screen comes before the sub-state fills it.
void MainMenuViewModel::OnEnterDressUpStaffState(const ChangeToDressUpStateParameter& param)
{
    using SubState = ChangeToDressUpStateParameter::DressupSubState;
    Game().IsDressupTabOpen = true;
    SelectedIndex = DressupTab;
    const auto dressup = DressupViewModel.Get();
    dressup->OnEnter();
    switch (param.SubState) {
    case SubState::Contest:
        dressup->ShowContestWithStaff(param.Character, param.ContestId, true, param.ShowContestTip);
        break;
    case SubState::Mannequin: dressup->ShowMannequin(param); break;
    case SubState::Staff: dressup->ShowStaff(param); break;
    }
    UpdateHeaderUI({.ForceHideSlotBar = true});
}

// ChangeState has already checked the network. CanClickToClose stays false until Leave sets it
// back.
void MainMenuViewModel::OnEnterContestState(const ChangeToContestStateParameter& param)
{
    auto& game = Game();
    LockSlotBar(false);
    SelectedIndex = ContestTab;
    game.CharacterService->HideCharacters();
    ContestViewModel->OnEnter(param.ContestId, param.IsSnapshot);
    game.CanClickToClose = false;
    StatusBar->ContestIndicatorViewModel->OnCanShowChanged(false);
}
