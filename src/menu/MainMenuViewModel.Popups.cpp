/*
 * Runs the menu's popups as a chain: a turn takes one entry from the queue service, opens the
 * screen for its state, and that screen's close callback starts the next turn, until an entry of
 * None sends the menu back to Normal. The checks for what time away, contests or events brought
 * run later on the main thread, add entries to the same queue and then ask for the Popup state.
 * Reward methods book the currency first and show a collect card afterwards, while other panels
 * open directly and choose what follows when they close. Flags on the game controller tell the
 * rest of the game that a card or panel is open, so they must be raised before a state change and
 * lowered on close. Poll rewards are booked in one atomic save together with the claim that
 * prevents a second payment, and only then shown.
 */
#include "menu/MainMenuViewModel.h"
#include "social/QoxaCrossPromoService.h"
#include "social/StandardCloudBackupManager.h"
#include "social/UserProfile.h"

#include "app/travel/FullScreenLoadingPanelViewModel.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Quest.h"
#include "data/user/UserData.h"
#include "device/Desktop.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "features/clubs/ClubCreatePanelViewModel.h"
#include "features/clubs/ClubFindPanelViewModel.h"
#include "features/clubs/ClubInfoEditViewModel.h"
#include "features/clubs/ClubInfoPanelViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/profile/ProfilePanelViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestResultPanelViewModel.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestStartedPanelViewModel.h"
#include "features/contests/ContestWinnerPanelViewModel.h"
#include "features/events/ChicChoiceService.h"
#include "features/events/ChicChoiceViewModel.h"
#include "features/events/EndlessTreasureService.h"
#include "features/events/EndlessTreasureView.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/ReturningSalesReportPanelViewModel.h"
#include "features/orders/SalesReportPanelViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/orders/UnlockPopupViewModel.h"
#include "features/quests/LevelUpPanelViewModel.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/QuestRewardViewModel.h"
#include "features/quests/QuestService.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "features/seasonpass/AddStashGemView.h"
#include "features/seasonpass/CollectStashGemView.h"
#include "features/seasonpass/EventGrowthFundView.h"
#include "features/seasonpass/SeasonPassController.h"
#include "features/seasonpass/SeasonPassIndicatorViewModel.h"
#include "features/seasonpass/SeasonPassPopups.h"
#include "features/seasonpass/SeasonPassUI.h"
#include "features/seasonpass/StylishStashView.h"
#include "features/settings/AlertView.h"
#include "features/settings/GooglePanelViewModel.h"
#include "features/settings/popups/BuyCapacityPopupViewModel.h"
#include "features/settings/popups/RequirementNotMetPanelViewModel.h"
#include "features/settings/popups/SimplePopupViewModel.h"
#include "features/store/AdsOfferService.h"
#include "features/store/BoosterHintView.h"
#include "features/store/BoosterRewardView.h"
#include "features/store/BoosterService.h"
#include "features/store/CollectCurrencyViewModel.h"
#include "features/store/DailySpecialPanelViewModel.h"
#include "features/store/DealCollectorPanelViewModel.h"
#include "features/store/IapPanelViewModel.h"
#include "features/store/QoxaBooster.h"
#include "features/store/SpecialDealService.h"
#include "features/store/SpecialDealViewModel.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/platform/PolljoyService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/ScreenLookup.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"

using Vessa::GameTime;
using namespace Korrin::Services;
using Vessa::Threading::UIThreadDispatcher;

namespace {

// Dereferences the controller without a test, so it fits only code that runs while the game
// exists. Callbacks that can fire during quitting ask GameController::Instance() themselves and
// leave when it is null.
GameController& Game()
{
    return *GameController::Instance();
}

/// Time away after which the sales are reported rather than paid at once.
constexpr int ReportAfterSeconds = 1800;

}

// The dispatcher

void MainMenuViewModel::DoPopup(float delay)
{
    // A delay of zero or less runs the turn inside this call, so the caller may find a screen
    // already open when it returns. With a positive delay the characters are hidden once the time
    // is up, even if the turn then stops early because the game is paused.
    if (delay <= 0) {
        DoPopupTurn();
        return;
    }
    Game().Delay(delay, Weak(this, [this] {
                     Game().CharacterService->HideCharacters();
                     DoPopupTurn();
                 }));
}

// Runs the next turn on the same stack, not in a later frame. Three entries passed over in a row
// therefore nest three turns deep; the nesting ends because each turn takes its entry off the
// queue before it passes on, and None stops the chain.
void MainMenuViewModel::NextTurn()
{
    DoPopupTurn();
}

// Handles one queue entry. A branch must either open a screen whose close leads to another turn or
// call NextTurn itself, and not both: with neither the menu stays in Popup with nothing open, and
// with both two chains would eat the queue at once. The argument is the state name that a club or
// profile panel handed on, and it is passed to those panels as their previous state.
void MainMenuViewModel::DoPopupTurn(const std::string& from)
{
    if (!GameController::Instance())
        return;
    // Tested before anything is dequeued, so the entry that was due stays in the queue and is
    // still there when the turn runs again.
    if (IsPaused) {
        // Nothing opens while the game is away (quitting relies on it); the turn runs again on resume.
        _skippedTurn = true;
        return;
    }
    // The slot panel and the characters are put away before the entry is looked at, so this
    // happens on a turn that finds the queue empty as well.
    auto& game = Game();
    SlotPanel->IsShow = false;
    SlotPanel->CanHide = false;
    game.CharacterService->HideCharacters();

    // The common close callback: it ignores the value that a screen closes with. Branches that
    // need the result, such as the club panels or the contest start, build their own callback
    // instead.
    const auto next = Weak(this, [this](const Value&) { NextTurn(); });
    // A popup whose screen is not in the game is passed over, so the queue always comes back to Normal.
    const auto open = [&]<class T>(ParametersOf<T> parameters = {}) {
        // T cannot be deduced from a braced parameter list or from the default argument, which is
        // why the calls below spell out open.operator()<T>(...).
        if (!HasScreen<T>()) {
            NextTurn();
            return;
        }
        ShowViewModel<T>(std::move(parameters), next);
    };
    // The club panels hand on the name of their own state, which the next one takes as where it came from.
    const auto openClub = [&]<class T>(ParametersOf<T> parameters) {
        if (!HasScreen<T>()) {
            NextTurn();
            return;
        }
        // A string result becomes the `from` of the next turn; any other result, or none, is
        // turned into an empty string. The following panel thus gets a previous state only if this
        // one named it.
        ShowViewModel<T>(std::move(parameters), Weak(this, [this](const Value& result) {
                             DoPopupTurn(result.Is<std::string>() ? result.To<std::string>() : std::string());
                         }));
    };
    const auto user = UserDataService()->UserData();
    const auto entry = game.QueuePopupService->DequeuePopup();
    // The state is kept in a variable because several cases below share one body and test it again
    // to tell their two variants apart.
    switch (const QueuePopupState state = entry.State) {
    // The end of the chain. Normal is entered only from another state, so a turn that runs while
    // the menu is already in Normal does not enter it a second time.
    case QueuePopupState::None:
        if (_state != MainState::Normal)
            StateService::Instance()->GoToNormalState();
        return;
    // The level's configuration is refreshed before the test below, so it is up to date even when
    // this entry shows no panel.
    case QueuePopupState::Levelup: {
        CurrentLevelConfig = UserDataService()->GetLevelConfig(user->UserLevel);
        // Several entries from one jump of levels show one panel; the rest go on at once, at every level. A level whose
        // save failed was taken back, and the player is told so ("Cannot Save") rather than congratulated on it.
        const auto reached = entry.Subject.As<LevelReached>();
        // Say the player jumps from level 4 to 7 and three entries are queued while lastLevelUp is
        // 4. The first opens the panel, and its close sets lastLevelUp to 7; the other two then
        // find 7 >= 7 and pass. An entry that carries level 8 while the saved level is 7 also
        // passes, by the second half of the test.
        if (lastLevelUp >= user->UserLevel || (reached && reached->Level > user->UserLevel)) {
            NextTurn();
            return;
        }
        StatusBar->XpBarLabelText.Notify();
        StatusBar->XpBarProgress.Notify();
        // Without the panel there is no close callback to record the level, so it is recorded
        // here. Otherwise the remaining entries of the same jump would go through the bar updates
        // again.
        if (!HasScreen<LevelUpPanelViewModel>()) {
            lastLevelUp = user->UserLevel;
            NextTurn();
            return;
        }
        // The level that counts as shown is the one the player has as the panel closes.
        ShowViewModel<LevelUpPanelViewModel>({}, Weak(this, [this](const Value&) {
                                                 lastLevelUp = UserDataService()->UserData()->UserLevel;
                                                 NextTurn();
                                             }));
        // Reached only when the panel has been opened, so the entries that are passed over make no
        // sound.
        game.SoundService->PlaySoundEffect("LevelUp");
        return;
    }
    case QueuePopupState::SpecialDeal: open.operator()<SpecialDealViewModel>(); return;
    case QueuePopupState::DealCollectorPanel:
        open.operator()<DealCollectorPanelViewModel>({.PageNumber = -1, .ShowStampingAnimation = true});
        return;
    case QueuePopupState::DealCollectorPanelNoStamping:
        open.operator()<DealCollectorPanelViewModel>({.PageNumber = 0, .ShowStampingAnimation = false});
        return;
    case QueuePopupState::SalesReport: open.operator()<SalesReportPanelViewModel>(); return;
    case QueuePopupState::ReturningSalesReport: open.operator()<ReturningSalesReportPanelViewModel>(); return;
    case QueuePopupState::ContestWinner: open.operator()<ContestWinnerPanelViewModel>(); return;
    // The entry itself carries no result; the data waits in the contest service's own queue. If
    // that has been emptied in the meantime, the turn moves on instead of opening a panel with
    // nothing to report.
    case QueuePopupState::ContestResult:
        if (game.ContestService->ContestResultPopupDataQueue.empty())
            NextTurn();
        else
            open.operator()<ContestResultPanelViewModel>();
        return;
    case QueuePopupState::ContestStarted:
        if (!HasScreen<ContestStartedPanelViewModel>()) {
            NextTurn();
            return;
        }
        // The result decides whether the chain goes on: a close with `true` starts no turn here,
        // while `false`, another type or no value at all does.
        ShowViewModel<ContestStartedPanelViewModel>({}, Weak(this, [this](const Value& result) {
                                                        TryShowContestStartedPopup();
                                                        if (!result.Is<bool>() || !result.To<bool>())
                                                            NextTurn();
                                                    }));
        return;
    case QueuePopupState::Profile:
        if (!HasScreen<ProfilePanelViewModel>()) {
            NextTurn();
            return;
        }
        // The reconnect is asked for before the panel opens, and only once it is known that the
        // screen exists. The close callback then treats the result as the club panels do, handing
        // a string on as the next previous state.
        StatusBar->ReconnectSocialIfLost();
        ShowViewModel<ProfilePanelViewModel>({.PreviousState = from, .Profile = entry.Subject.As<UserProfile>()},
                                             Weak(this, [this](const Value& result) {
                                                 DoPopupTurn(result.Is<std::string>() ? result.To<std::string>()
                                                                                      : std::string());
                                             }));
        return;
    case QueuePopupState::ClubCreate: openClub.operator()<ClubCreatePanelViewModel>({.FROM = from}); return;
    case QueuePopupState::ClubFind: openClub.operator()<ClubFindPanelViewModel>({.PreviousState = from}); return;
    case QueuePopupState::ClubInfo:
        // The club is read when the turn comes up, not when the entry was queued, so a selection
        // changed in between decides which club is shown.
        openClub.operator()<ClubInfoPanelViewModel>({.clubId = ClubService()->SelectedClubId, .PreviousState = from});
        return;
    case QueuePopupState::ClubInfoEdit: openClub.operator()<ClubInfoEditViewModel>({.PreviousState = from}); return;
    case QueuePopupState::GooglePanelShow: open.operator()<GooglePanelViewModel>(); return;
    case QueuePopupState::QuestPanelShow:
    case QueuePopupState::TaskPanelShow: open.operator()<QuestPanelViewModel>(); return;
    case QueuePopupState::QuestAutoStart: OpenAutoStartQuest(); return;
    case QueuePopupState::QuestAutoStartBTest: OpenFirstDialog(); return;
    case QueuePopupState::ChicChoice: open.operator()<ChicChoiceViewModel>(); return;
    case QueuePopupState::MysteryBox:
        // Queued by itself, at the unlock level or at a start, a panel that this build lacks is passed over rather
        // than answered with "Coming Soon", which is for a player who asked for it.
        if (!HasScreen<MysteryPanelViewModel>()) {
            NextTurn();
            return;
        }
        // The callback makes the close of the panel continue the queue. With an empty one,
        // OnMysteryPanelClosed would call GoOnAfterPanel instead, which is meant for a panel
        // opened outside the chain.
        ShowMysteryPanel(0, Weak(this, &MainMenuViewModel::NextTurn));
        return;
    case QueuePopupState::QuestReward:
        // The reward stands in for an alert that was open, which closes as its cross would.
        if (const auto alert = Scene::FindFirst<AlertView>())
            alert->OnCloseBtnClicked(false);
        // The finished quest is looked for only when the turn comes, so an entry whose quest is no
        // longer waiting is passed over. The alert has been closed by then in both cases.
        if (game.QuestService() && game.QuestService()->HaveFinishedQuest()) {
            open.operator()<QuestRewardViewModel>();
            return;
        }
        NextTurn();
        return;
    case QueuePopupState::JoinClub:
    case QueuePopupState::ChangeLeader: {
        const std::string club = ClubService()->MyClubInfo->ClubDisplayName;
        if (state == QueuePopupState::JoinClub)
            StatusBar->IsOpenChat = false;
        StatusBar->OnOpenPopup.Raise();
        // The text travels through a static member instead of the popup's parameters, so it must
        // be set before the popup is opened, and the next use of the popup overwrites it.
        SimplePopupViewModel::Params = state == QueuePopupState::JoinClub ? SimplePopupViewModel::JoinedClub(club)
                                                                          : SimplePopupViewModel::LeaderChanged(club);
        open.operator()<SimplePopupViewModel>();
        return;
    }
    case QueuePopupState::AdsOfferReward: ShowAdsOfferReward(); return;
    // This view is loaded by the UIViewController, not by ShowViewModel, so there is no result
    // callback to pass in. The chain is continued by subscribing to OnClosed once the popup has
    // been handed over; without that subscription the queue would stop here.
    case QueuePopupState::BoosterHint:
        newframework::UIViewController::Instance()->LoadView<BoosterHintView, BoosterHintViewModel>(
            [next](const Handle<BoosterHintView>&, const Ptr<BoosterHintViewModel>& popup) {
                popup->OnClosed.Add([next] { next(Value()); });
            });
        return;
    // The booster in use is captured before loading starts, so the popup shows the one that was
    // current when the turn began, whatever the service holds by the time the view is ready. It is
    // null when there is no booster service.
    case QueuePopupState::BoosterReward:
        newframework::UIViewController::Instance()->LoadView<BoosterRewardView, BoosterRewardViewModel>(
            [next, used = game.BoosterService ? game.BoosterService->CurrentUsedBooster : nullptr](
                const Handle<BoosterRewardView>&, const Ptr<BoosterRewardViewModel>& popup) {
                popup->Init(used);
                popup->OnClosed.Add([next] { next(Value()); });
            });
        return;
    case QueuePopupState::StylishStashQuestReward:
    case QueuePopupState::StylishStashChallengeReward: {
        // Both states open the same view; they differ only in the place that Init receives, which
        // tells a quest's gems from a challenge's.
        const auto place = state == QueuePopupState::StylishStashQuestReward
                               ? StylishStashService::StylishStashTransactionPlace::Quest
                               : StylishStashService::StylishStashTransactionPlace::Challenge;
        newframework::UIViewController::Instance()->LoadView<CollectStashGemView, CollectStashGemViewModel>(
            [next, place](const Handle<CollectStashGemView>&, const Ptr<CollectStashGemViewModel>& popup) {
                popup->Init(place);
                popup->OnClosed.Add([next] { next(Value()); });
            });
        return;
    }
    case QueuePopupState::StylishStash:
        // Show answers false when it opened nothing, in which case the close callback cannot be
        // relied on and the turn is passed on by hand. The growth fund below follows the same
        // pattern.
        if (!StylishStashView::Show([next] { next(Value()); }))
            NextTurn();
        return;
    case QueuePopupState::GrowthFund:
        if (!EventGrowthFundView::Show([next] { next(Value()); }))
            NextTurn();
        return;
    case QueuePopupState::SeasonPass: {
        // Three outcomes have to end in exactly one continuation. If the welcome opens, its button
        // runs openPanel, which shows the panel or, failing that, calls `closed` itself. If there
        // is no welcome, the panel is tried directly. If that fails too, NextTurn goes on with the
        // queue.
        const auto closed = [next] { next(Value()); };
        // The panel's opening clears the indicator's sign of new progress.
        const auto show = [indicator = SeasonPassIndicatorViewModel](const std::function<void()>& onClosed) {
            // Leaves before the indicator is touched when the panel did not open, so the sign of
            // new progress stays until the player has really been shown the panel.
            if (!SeasonPass::SeasonPassUI::Show(onClosed))
                return false;
            if (indicator)
                indicator->NewProgress = false;
            return true;
        };
        // The first way into a season greets it, and its button goes on to the panel.
        const auto openPanel = [closed, show] {
            if (!show(closed))
                closed();
        };
        if (!SeasonPass::SeasonNewUI::Welcome(openPanel) && !show(closed))
            NextTurn();
        return;
    }
    case QueuePopupState::CrossPromoGreeting:
    case QueuePopupState::CrossPromoFarewell: {
        const auto crossPromo = ServiceContainer::TryResolve<Korrin::Services::QoxaCrossPromoService>();
        if (!crossPromo || !HasScreen<SingleAvatarDialogViewModel>()) {
            NextTurn();
            return;
        }
        const bool isGreeting = state == QueuePopupState::CrossPromoGreeting;
        ShowViewModel<SingleAvatarDialogViewModel>(
            {.SlideShowId = Korrin::Services::QoxaCrossPromoService::SlideShowId},
            Weak(this, [this, crossPromo, isGreeting](const Value&) {
                // After the greeting the queue waits until the service has finished its check and
                // calls back; the farewell has nothing to wait for and goes on at once.
                if (isGreeting)
                    crossPromo->CheckHaveFinishData(Weak(this, [this] { NextTurn(); }));
                else
                    NextTurn();
            }));
        return;
    }
    case QueuePopupState::VideoAdOpeningDialog:
    case QueuePopupState::VideoAdClosingDialog: {
        // A shopper's video is introduced, or thanked for, by a dialog of its own; the video, or its reward, follows
        // the dialog.
        auto& game = Game();
        const bool opening = state == QueuePopupState::VideoAdOpeningDialog;
        const int dialogId = opening ? game.VideoRequestOpenDialogId : game.VideoRequestCloseDialogId;
        // An id below 1 means that no dialog is set. This is also how an entry is recognised whose
        // dialog has already been played, since the callback below puts the id back to 0.
        if (dialogId < 1 || !game.EnableVideoAdDialog || !HasScreen<SingleAvatarDialogViewModel>()) {
            NextTurn();
            return;
        }
        ShowViewModel<SingleAvatarDialogViewModel>(
            {.SlideShowId = dialogId, .AutoSwitchStatusBar = true}, Weak(this, [this, opening](const Value&) {
                auto& controller = Game();
                // The action is copied out of the controller before it is called, so it may
                // replace or clear the controller's member while it runs. The dialog id is reset
                // only after an action has run, and the next turn comes last, so the action takes
                // effect before another popup can open.
                if (const Action after = opening ? controller.PlayVideoAdAction : controller.AfterPlayVideoAdAction) {
                    after();
                    (opening ? controller.VideoRequestOpenDialogId : controller.VideoRequestCloseDialogId) = 0;
                }
                NextTurn();
            }));
        return;
    }
    default:
        // These have no screen in the game, or none at all: the chain goes on rather than stalling in Popup.
        Log::Info("No popup for {}", state);
        NextTurn();
        return;
    }
}

// Opens both reports directly, without going through the queue. Each close runs DoPopup(0), and a
// delay of 0 takes a turn within the same call.
void MainMenuViewModel::Show()
{
    const auto next = Weak(this, [this](const Value&) { DoPopup(0); });
    ShowViewModel<ReturningSalesReportPanelViewModel>({}, next);
    ShowViewModel<SalesReportPanelViewModel>({}, next);
}

/// A new quest that starts by itself opens with its dialog, and then its task panel.
void MainMenuViewModel::OpenAutoStartQuest()
{
    auto& game = Game();
    const auto quests = game.QuestService();
    const int questId = quests ? quests->GetNewQuestId() : 0;
    // The id has to be read before this reset, which makes the service forget the new quest. With
    // no quest service the id stays 0, the lookup gives null, and the turn passes on below.
    if (quests)
        quests->ResetNewQuest();
    const auto quest = quests ? quests->GetQuest(questId) : nullptr;
    if (!quest) {
        NextTurn();
        return;
    }
    // The quest stops being new even if its dialog cannot be played; otherwise a missing dialog
    // would leave it marked as new.
    quest->SetIsNew(false);
    if (UserDataService::CanPlayDialog(quest->OpenDialogId()) && HasScreen<SingleAvatarDialogViewModel>()) {
        ShowViewModel<SingleAvatarDialogViewModel>({.SlideShowId = quest->OpenDialogId()},
                                                   Weak(this, [this](const Value&) { NextTurn(); }));
        // The task panel is queued while the dialog is still open. When the dialog closes, its
        // callback takes the next turn and finds this entry, which gives the order dialog first,
        // then tasks. Without a playable dialog no task panel is queued here.
        quests->RegisterAutoStartQuestId(questId);
        game.QueuePopupService->EnqueuePopupState(QueuePopupState::TaskPanelShow);
    } else {
        NextTurn();
    }
    // Logged on both paths, with or without a dialog, but not when the quest was not found, as
    // that case has returned above.
    StatisticsService()->LogNewQuestOpened(questId);
}

/// The opening dialog of a new game, which leads into dressing the player's character.
void MainMenuViewModel::OpenFirstDialog()
{
    auto& game = Game();
    const auto raw = game.QuestService() ? game.QuestService()->GetQuestRaw(FirstDialogQuestId) : nullptr;
    // The tests run from left to right: `raw` is null when there is no quest service or no such
    // quest, and it must be ruled out before its dialog id is read.
    if (!raw || !UserDataService::CanPlayDialog(raw->OpenDialogId) || !HasScreen<SingleAvatarDialogViewModel>()) {
        NextTurn();
        return;
    }
    ShowViewModel<SingleAvatarDialogViewModel>(
        {.SlideShowId = raw->OpenDialogId}, Weak(this, [this](const Value&) {
            // Quitting closes the dialog too, after the game controller has gone.
            if (Application::IsQuitting())
                return;
            try {
                // The order matters: the auto-start quest is queued only after the dress-up state
                // has been entered without an exception. If either earlier call throws, no quest
                // entry is left behind to open over a screen that never came up.
                const auto staff = Game().CharacterService->GetStaffByCharacterId(PlayerCharacterId);
                StateService::Instance()->GoToFashionDressUpStaffState(staff, 0, 0, 0);
                Game().QueuePopupService->EnqueuePopupState(QueuePopupState::QuestAutoStart);
            } catch (const SQLite::SQLiteException& error) {
                // The save could not take the step (a full disk, a folder that cannot be written): the player is
                // told, and the boutique comes back rather than a dress-up screen left half made.
                Log::Error("The opening dialog could not lead into dress-up: {}", error.what());
                // The exception may come before or after the state has changed. Normal is restored
                // only if dress-up was really entered; otherwise the menu is still in Popup and
                // the turn at the end carries on.
                if (_state == MainState::DressUpStaff)
                    StateService::Instance()->GoToNormalState({});
                if (const auto game = GameController::Instance())
                    game->TellOfFailedWrite(AlertFactory::SaveFailureOf(error));
            } catch (const std::exception& error) {
                // Any other failure is only logged: the player is told nothing and the state is
                // left alone. The narrower SQLite handler must stay in front of this one, because
                // handlers are tried in the order they are written.
                Log::Error("The opening dialog could not lead into dress-up: {}", error.what());
            }
            // The queue goes on when Normal is entered again; a dress-up screen that is not there leaves the
            // game where it was, so the turn runs now.
            if (_state == MainState::Popup)
                NextTurn();
        }));
}

// Rewards

void MainMenuViewModel::ShowCollectCurrency(CurrencyType type, int amount, Action onClosed)
{
    // Only displays an amount; it credits nothing, so callers book the currency themselves. The
    // flag stays up for as long as the card is open.
    auto& game = Game();
    game.IsCollectCurrencyPanelShowing = true;
    ShowViewModel<CollectCurrencyViewModel>({.CurrencyType = std::string(EnumName(type)), .Amount = amount},
                                            [onClosed = std::move(onClosed)](const Value&) {
                                                // The flag is lowered before onClosed runs, so a
                                                // callback that asks for the Popup state does so
                                                // with the card already counted as closed. The
                                                // controller is tested because the card may close
                                                // after the game has gone. An empty onClosed is
                                                // allowed and means that nothing follows.
                                                if (const auto controller = GameController::Instance())
                                                    controller->IsCollectCurrencyPanelShowing = false;
                                                if (onClosed)
                                                    onClosed();
                                            });
}

void MainMenuViewModel::ShowAdsOfferReward()
{
    // A missing service is treated like an offer without a reward: both give None, which ends the
    // offer and moves the chain on. Past that test `offers` cannot be null, so its amount can be
    // read freely. A reward that is neither gems nor tickets is shown as coins.
    const auto offers = Game().AdsOfferService;
    using Currency = Korrin::Services::AdsOfferService::CurrencyRewardType;
    const Currency currency = offers ? offers->RewardType : Currency::None;
    // The offer ends with its collect popup; the chain then goes on.
    const auto ended = Weak(this, [this, offers] {
        // The offer is cleared before the next turn starts, so that a following popup does not
        // meet an offer that is still marked as being collected.
        if (offers) {
            offers->ResetOffer();
            offers->GettingAdsReward = false;
        }
        NextTurn();
    });
    if (currency == Currency::None)
        return ended();
    ShowCollectCurrency(currency == Currency::Gems      ? CurrencyType::CURRENCY_GEM
                        : currency == Currency::Tickets ? CurrencyType::CURRENCY_TICKET
                                                        : CurrencyType::CURRENCY_COIN,
                        offers->RewardAmount, ended);
}

void MainMenuViewModel::TryShowRewardTicketViewModel(int ticket, TransactionPlace tp)
{
    // Amounts of zero or less do nothing: no booking and no card. The currency is booked before
    // the card opens, so the player keeps it even if the card is never closed properly. The coin
    // and gem versions below follow the same order.
    if (ticket < 1)
        return;
    UserDataService()->EarnTicket(ticket, tp);
    ShowCollectCurrency(CurrencyType::CURRENCY_TICKET, ticket, {});
}

void MainMenuViewModel::TryShowRewardCoinViewModel(int coin, TransactionPlace tp)
{
    if (coin < 1)
        return;
    UserDataService()->EarnCoin(coin, tp);
    ShowCollectCurrency(CurrencyType::CURRENCY_COIN, coin, {});
}

void MainMenuViewModel::TryShowRewardGemViewModel(int gem, TransactionPlace tp)
{
    if (gem < 1)
        return;
    UserDataService()->EarnGem(gem, tp);
    ShowCollectCurrency(CurrencyType::CURRENCY_GEM, gem, {});
}

// The member pointer chooses which draw is made, for example GetTicketFromVote or
// GetTicketFromCleanup. The result is the number of tickets drawn, and zero or less means that
// nothing was earned. Callers show their card only after this returns, when the draw and the
// tickets are both booked; if the save throws, no card appears.
int MainMenuViewModel::DrawAndEarnTickets(int (::UserDataService::*draw)(), TransactionPlace place)
{
    // The draw moves the next one's date on: the tickets go into its commit, else a kill between lost them.
    const auto player = UserDataService();
    int amount = 0;
    player->Atomically([&] {
        amount = ((*player).*draw)();
        if (amount > 0)
            player->EarnTicket(amount, place);
    });
    return amount;
}

// Must be followed by ShowCollectCurrency, whose close callback is what lowers the flag again.
// Called alone it would leave the game believing that a card is open.
void MainMenuViewModel::BackToNormalUnderTheCard()
{
    // The card counts as open already: what entering Normal would queue waits for it to close.
    Game().IsCollectCurrencyPanelShowing = true;
    StateService::Instance()->GoToNormalState();
}

// Leaves the menu in whatever state it is in and lets nothing follow the card, unlike the clean-up
// reward below, which first returns to Normal and asks for Popup when its card closes.
void MainMenuViewModel::TryShowVoteRewardTicketViewModel()
{
    const int amount = DrawAndEarnTickets(&::UserDataService::GetTicketFromVote, TransactionPlace::CONTEST_VOTE);
    if (amount < 1)
        return;
    ShowCollectCurrency(CurrencyType::CURRENCY_TICKET, amount, {});
}

void MainMenuViewModel::TryShowCleanupRewardTicketViewModel()
{
    // The sequence is draw, return to Normal with the card's flag already raised, open the card,
    // and ask for the Popup state on its close. A draw that gives nothing returns before the state
    // is touched, so the menu does not change for an empty reward.
    const int amount = DrawAndEarnTickets(&::UserDataService::GetTicketFromCleanup, TransactionPlace::CLEAN_UP);
    if (amount < 1)
        return;
    BackToNormalUnderTheCard();
    ShowCollectCurrency(CurrencyType::CURRENCY_TICKET, amount, [] { StateService::Instance()->GoToPopupState(); });
}

void MainMenuViewModel::TryShowAssistRewardTicketViewModel(const Ptr<QoxaCharacter>& assistStaff,
                                                           const Ptr<QoxaCharacter>& shopper)
{
    // The shopper is required, because the draw is made from it. The staff member is not: without
    // one the tickets are still paid and the card still shown, and only the statistics event at
    // the end is left out.
    if (!shopper)
        return;
    const int amount = UserDataService()->GetTicketFromAssist(*shopper);
    if (amount < 1)
        return;
    UserDataService()->EarnTicket(amount, TransactionPlace::ASSIST);
    BackToNormalUnderTheCard();
    ShowCollectCurrency(CurrencyType::CURRENCY_TICKET, amount, [] { StateService::Instance()->GoToPopupState(); });
    if (!assistStaff) {
        Log::Warning("AssistStaff or Shopper are null");
        return;
    }
    SendAssistRewardEvent("ticket", assistStaff->CharacterId(), shopper->CharacterId(), shopper->OccasionId(), amount);
}

void MainMenuViewModel::TryShowAssistRewardGemViewModel(const Ptr<QoxaCharacter>& assistStaff, int gemAmount,
                                                        int characterId, int occasionId)
{
    // The amount is decided by the caller here, so there is no draw. Payment, card and return to
    // the queue work as for the tickets, with the transaction logged as well when the statistics
    // service exists.
    if (gemAmount < 1)
        return;
    UserDataService()->EarnGem(gemAmount, TransactionPlace::ASSIST);
    if (const auto statistics = Korrin::Services::StatisticsService::Instance())
        statistics->LogTransaction(TransactionType::gems_in, TransactionSubType::assist_shopper,
                                   TransactionSubSubType::customer, gemAmount);
    BackToNormalUnderTheCard();
    ShowCollectCurrency(CurrencyType::CURRENCY_GEM, gemAmount, [] { StateService::Instance()->GoToPopupState(); });
    // A watched video pays with no shopper to name.
    if (!assistStaff || characterId < 1) {
        Log::Warning("AssistStaff or Shopper are null");
        return;
    }
    SendAssistRewardEvent("gem", assistStaff->CharacterId(), characterId, occasionId, gemAmount);
}

// The event's name carries all the details and the amount goes along as its value. Kind "ticket",
// staff 3, shopper 12, occasion 5, a boutique named "abc" and level 9 give
// "assist_shopper_reward_ticket_staff3_shopper12_occasion5_abc_lv9". Without a current boutique
// its part is empty, which leaves two underscores in a row.
void MainMenuViewModel::SendAssistRewardEvent(const char* kind, int staffId, int shopperId, int occasionId, int amount)
{
    const auto boutique = Game().CurrentBoutique();
    TenjinService::SendEvent(fmt::format("assist_shopper_reward_{0}_staff{1}_shopper{2}_occasion{3}_{4}_lv{5}", kind,
                                         staffId, shopperId, occasionId,
                                         boutique ? boutique->BoutiqueNameShort : std::string(),
                                         int(UserDataService()->UserData()->UserLevel)),
                             amount);
}

// Returns true only when a card has been opened, so a caller can tell whether something is now on
// screen. While the daily special is showing, it returns before the draw is made, and the chance
// of tickets is kept for a later call.
bool MainMenuViewModel::TryShowSpendGemRewardTicketViewModel()
{
    if (DailySpecialPanelViewModel::IsShowing)
        return false;
    const int amount = DrawAndEarnTickets(&::UserDataService::GetTicketFromSpendGem, TransactionPlace::SPEND_GEM);
    if (amount <= 0)
        return false;
    // The card closes itself a while later, when the menu may have gone with the game.
    ShowCollectCurrency(CurrencyType::CURRENCY_TICKET, amount, [] {
        const auto game = GameController::Instance();
        const auto menu = game ? game->MainMenuViewModel : nullptr;
        // Popup is asked for only from Normal. If the player has gone on to another state while
        // the card was up, closing it does not pull the menu out of there.
        if (menu && menu->CurrentState() == MainState::Normal)
            StateService::Instance()->GoToPopupState();
    });
    return true;
}

// What the time away brought. Each check runs in a later frame, as the queue is the main thread's.

void MainMenuViewModel::RequestPopupStateIfAllowed()
{
    // The common gate for the checks below: an entry may be queued at any time, but the state
    // changes only if the controller allows it. A refused entry stays in the queue for a later
    // turn.
    if (Game().CanGoPopupState())
        StateService::Instance()->GoToPopupState();
}

// The check has not run yet when this returns, so callers cannot use its outcome and must pass
// values by copy. Without a dispatcher the check is dropped altogether.
void MainMenuViewModel::Later(const Action& check)
{
    // While the game quits, the popups that close report back after the main thread's queue has gone: there is no
    // later frame to look in.
    if (const auto dispatcher = UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(Weak(this, check));
}

// Each check queues what it finds a frame after it was asked, so the Popup state that the return asks for shows what
// came before it, and each check then asks for the state itself.
void MainMenuViewModel::ShowReturnPopups(int totalCoinsGained, int totalOfflineSeconds, bool /*isStartGame*/)
{
    // Setting IsInitialized opens the way for OnContestPopupReady, which ignores its calls until
    // then. The checks called here defer themselves once more, so nothing they find is queued yet
    // when the Popup state is requested at the end.
    Later([=, this] {
        IsInitialized = true;
        TryShowSaleReport(totalCoinsGained, totalOfflineSeconds);
        TryShowSpecialDeal(totalOfflineSeconds);
        // A player who can join contests is offered their own result and a newly started contest;
        // one who cannot is shown the winner instead.
        if (Game().ContestService->CanJoinContest()) {
            TryShowContestResult();
            TryShowContestStartedPopup();
        } else {
            TryShowContestWinner();
        }
        RequestPopupStateIfAllowed();
    });
}

MainMenuViewModel::AwaySales MainMenuViewModel::SellWhileAway(bool payAtOnce)
{
    AwaySales sales;
    const auto furniture = Game().FurnitureService;
    if (!furniture)
        return sales;
    // Removing what was sold and paying for it are one atomic save, so goods cannot vanish without
    // their coins. With payAtOnce false, 1799 seconds away pays here, while 1800 leaves the coins
    // uncollected for the sales report; with payAtOnce true the length does not matter. The totals
    // are returned in either case, and without a furniture service they keep their defaults.
    UserDataService()->Atomically([&] {
        const auto sold = furniture->OfflineRemoveAsset();
        sales = {sold.TotalCoinsGained, sold.TotalOfflineSeconds};
        if (payAtOnce || sales.Seconds < ReportAfterSeconds)
            furniture->CollectAllOfflineSellBoutiqueCoins();
    });
    return sales;
}

void MainMenuViewModel::TryShowSaleReport(int totalCoinsGained, int totalOfflineSeconds)
{
    Later([this, totalCoinsGained, totalOfflineSeconds] {
        // A negative total stops everything, including the collection below; zero does not. Under
        // 1800 seconds the coins are collected without a word. From 1800 on they are left for the
        // report, which is queued only if at least one entry has coins to show: amounts of 0 and
        // 40 queue it, 0 and 0 do not.
        if (totalCoinsGained < 0)
            return;
        const auto furniture = Game().FurnitureService;
        if (totalOfflineSeconds < ReportAfterSeconds) {
            furniture->CollectAllOfflineSellBoutiqueCoins();
            return;
        }
        const auto sold = furniture->OfflineSellBoutiqueCoins();
        if (std::ranges::any_of(sold, [](const auto& entry) { return entry.second > 0; })) {
            Game().QueuePopupService->EnqueuePopupState(QueuePopupState::ReturningSalesReport);
            RequestPopupStateIfAllowed();
        }
    });
}

void MainMenuViewModel::TryShowSpecialDeal(int totalOfflineSeconds)
{
    Later([this, totalOfflineSeconds] {
        const auto deals = Game().SpecialDealService;
        // Uses the same limit as the sales report, so a short absence of, say, 1799 seconds brings
        // neither of the two. At 1800 or more, at least one active deal is needed as well.
        if (totalOfflineSeconds >= ReportAfterSeconds && deals && deals->ActiveDealCount() > 0) {
            Game().QueuePopupService->EnqueuePopupState(QueuePopupState::SpecialDeal);
            RequestPopupStateIfAllowed();
        }
    });
}

void MainMenuViewModel::TryShowContestWinner()
{
    Later([this] {
        // The flag goes up only when there is something to queue. A check that finds the contest
        // data still empty leaves it down, and a later check can succeed once the data has
        // arrived. TryShowContestResult works the same way with a flag of its own.
        if (ContestWinnerShown || Game().ContestService->ContestWinneropupDataQueue.empty())
            return;
        ContestWinnerShown = true;
        Game().QueuePopupService->EnqueuePopupState(QueuePopupState::ContestWinner);
        RequestPopupStateIfAllowed();
    });
}

void MainMenuViewModel::TryShowContestResult()
{
    Later([this] {
        if (ContestResultShown || Game().ContestService->ContestResultPopupDataQueue.empty())
            return;
        ContestResultShown = true;
        Game().QueuePopupService->EnqueuePopupState(QueuePopupState::ContestResult);
        RequestPopupStateIfAllowed();
    });
}

void MainMenuViewModel::TryShowContestStartedPopup()
{
    Later([this] {
        // Unlike the two checks above, this one raises its flag before it knows whether there is a
        // contest, because the refresh takes time and a second call meanwhile would start another.
        // The exchange stands first in the test, so the flag is raised under maintenance too.
        if (std::exchange(ContestStartedShown, true) || Game().IsChallengeMaintain)
            return;
        // The refresh is started here, on the main thread; its answer is handed back to it.
        Game().ContestService->InitUpdate(Weak(this, [this](bool success, int) {
            if (!success)
                return;
            UIThreadDispatcher::Instance()->InvokeOrEnqueueOnMainThread(Weak(this, [this] {
                // Asked only after the refresh has succeeded, so the decision rests on the updated
                // contests and not on those known when the check began.
                if (!Game().ContestService->NewestEnterableContest())
                    return;
                Game().QueuePopupService->EnqueuePopupState(QueuePopupState::ContestStarted);
                RequestPopupStateIfAllowed();
            }));
        }));
    });
}

void MainMenuViewModel::OnContestPopupReady()
{
    // A player's first session offers no contest record, neither at the start nor on a return; one that comes in
    // late waits for the next session, as one known at the start would.
    if (!IsInitialized || isFirstLaunch)
        return;
    // In any state but Normal or Popup the notice is only remembered, so that no contest popup
    // breaks into, for example, decorating. The flag is cleared below as soon as a call gets
    // through.
    if (_state != MainState::Normal && _state != MainState::Popup) {
        _contestPopupWaiting = true;
        return;
    }
    _contestPopupWaiting = false;
    if (Game().ContestService->CanJoinContest())
        TryShowContestResult();
    else
        TryShowContestWinner();
}

void MainMenuViewModel::TriggerContestPopups()
{
    const auto& game = Game();
    // Contest popups are offered here only on the way out of ordering or decorating, and only if
    // nothing else is waiting: a queued popup or a finished quest goes first. Coming from any
    // other state, the method does nothing.
    if ((_preState != MainState::Order && _preState != MainState::Decorate) ||
        game.QueuePopupService->QueueCount() > 0 || (game.QuestService() && game.QuestService()->HaveFinishedQuest()))
        return;
    if (game.ContestService->CanJoinContest())
        TryShowContestResult();
    else
        TryShowContestWinner();
}

void MainMenuViewModel::CheckAndShowMysteryPanel(bool canShowPanel)
{
    // Deferred to a later frame, but on the main thread: the flags and the player's row are its own.
    UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this, canShowPanel] {
        // With canShowPanel false the stored start time is reset even when the mystery box is
        // still locked, because that happens before the lock is tested.
        auto& game = Game();
        if (!canShowPanel)
            GameTime::SetStartGameServerTime(DateTime::MinValue());
        if (game.IsMysteryLocked())
            return;
        // Three cases. If showing is not allowed or the panel is already open, only the next date
        // is brought up to date. If the server time is known and at least one pick is left, the
        // panel is queued and the automatic show counted. Otherwise, as long as the count is 0,
        // automatic showing stays permitted, so having 0 picks now does not rule out a show later;
        // once the count is 1 this case changes nothing.
        bool queue = false;
        if (!canShowPanel || game.IsMysteryPanelShowing) {
            UserDataService()->CheckAndUpdateNextGachaDate();
        } else if (GameTime::IsStartGameServerTimeReady() && UserDataService()->UserData()->MysteryBoxPick > 0) {
            game.CanAutoShowMysteryPenal = false;
            ++game.AutoShowMysteryPenalCount;
            queue = true;
        } else if (game.AutoShowMysteryPenalCount == 0) {
            game.CanAutoShowMysteryPenal = true;
        }
        if (!queue)
            return;
        game.QueuePopupService->EnqueuePopupState(QueuePopupState::MysteryBox);
        RequestPopupStateIfAllowed();
        TenjinService::SendEvent("mystery_box_auto_popup", 1);
    }));
}

// Panels

void MainMenuViewModel::ShowMysteryPanel(int setId, Action closeCallBack)
{
    // Without the screen the callback runs at once, beside the alert, and does not wait for the
    // player to dismiss it. ShowIapPanel differs here: it hands its callback to the alert.
    if (!HasScreen<MysteryPanelViewModel>()) {
        ShowAlert(AlertFactory::CreateComingSoonAlert());
        if (closeCallBack)
            closeCallBack();
        return;
    }
    SlotPanel->IsShow = false;
    SlotPanel->CanHide = false;
    Log::Info("Show Mystery: {}", setId);
    // The flag and the hidden close-up are undone together in OnMysteryPanelClosed, so the panel
    // has to be opened with that method as its close handler.
    Game().IsMysteryPanelShowing = true;
    OrderViewModel->HideCloseUpAsset();
    ShowViewModel<MysteryPanelViewModel>({.SelectedSetId = setId},
                                         Weak(this, [this, closeCallBack = std::move(closeCallBack)](const Value&) {
                                             OnMysteryPanelClosed(closeCallBack);
                                         }));
}

void MainMenuViewModel::OnMysteryPanelClosed(const Action& closeCallBack)
{
    // While paused the whole method is put off, not just the callback, so the panel still counts
    // as showing and the close-up stays hidden until the game is back.
    if (IsPaused) {
        // It closes itself when the game goes away; what follows its close waits for the game to come back.
        _onResume.push_back(Weak(this, [this, closeCallBack] { OnMysteryPanelClosed(closeCallBack); }));
        return;
    }
    OrderViewModel->ShowCloseUpAsset();
    Game().IsMysteryPanelShowing = false;
    // Either the caller's callback or GoOnAfterPanel decides what comes next, never both. The
    // popup queue passes NextTurn here; running GoOnAfterPanel as well would change the state
    // under the turn just started.
    if (closeCallBack) {
        closeCallBack();
        return;
    }
    GoOnAfterPanel();
}

void MainMenuViewModel::GoOnAfterPanel()
{
    // Waiting popups come first, and the characters are then left alone, since a popup turn hides
    // them anyway. Only when no popup may open does the menu return to Normal and bring the
    // characters back.
    if (Game().CanGoPopupState()) {
        StateService::Instance()->GoToPopupState();
        return;
    }
    if (_state != MainState::Normal)
        StateService::Instance()->GoToNormalState();
    Game().CharacterService->ShowCharacters(true);
}

void MainMenuViewModel::ShowChicChoicePanel(int /*setId*/, const Action& /*closeCallBack*/)
{
    // The panel opens in its turn of the popups, and shows every bundle on offer.
    Game().QueuePopupService->EnqueuePopupState(QueuePopupState::ChicChoice);
    // Asks for the state directly, without the CanGoPopupState test that the automatic checks
    // make.
    StateService::Instance()->GoToPopupState();
}

void MainMenuViewModel::ShowEndlessTreasure(const Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure>& et)
{
    // A null treasure opens nothing. The model can be initialised only once the view is loaded, so
    // the treasure is captured and handed over in the load callback.
    if (!et)
        return;
    newframework::UIViewController::Instance()->LoadView<EndlessTreasureView, EndlessTreasureViewModel>(
        [et](const auto&, const Ptr<EndlessTreasureViewModel>& model) { model->Init(et); });
}

void MainMenuViewModel::ShowUnlockPopup(const std::string& name, const std::string& thumbnail,
                                        const std::optional<std::string>& description, bool canOrder, bool canWear,
                                        Action cb)
{
    ShowViewModel<UnlockPopupViewModel>({.Name = name,
                                         .Thumbnail = thumbnail,
                                         .CanOrderItem = canOrder,
                                         .CanWearItem = canWear,
                                         .Description = description},
                                        [cb = std::move(cb)](const Value&) {
                                            // Quitting closes the popup too, after the save has been closed: what
                                            // was to follow it does not open into a game that is going.
                                            if (cb && !Application::IsQuitting())
                                                cb();
                                        });
}

void MainMenuViewModel::ShowRequirementNotMetPopup(Action cb)
{
    ShowViewModel<RequirementNotMetPanelViewModel>({}, [cb = std::move(cb)](const Value&) {
        if (cb)
            cb();
    });
}

void MainMenuViewModel::ShowContestIndicatorPopup(Action cb)
{
    // The contest details of the status bar's indicator; the callback is kept, as every opener keeps its own.
    _onContestIndicatorClosedCallback = std::move(cb);
    if (StatusBar && StatusBar->ContestIndicatorViewModel)
        StatusBar->ContestIndicatorViewModel->ShowContestDetailsCommand.Execute();
}

void MainMenuViewModel::ShowBuyCapacityPopup(int furnitureTypeId, Action cb)
{
    ShowViewModel<BuyCapacityPopupViewModel>({.FurnitureTypeId = furnitureTypeId}, [cb = std::move(cb)](const Value&) {
        if (cb)
            cb();
    });
}

void MainMenuViewModel::ShowIapPanel(CurrencyType currency, int requiredAmount, Action callback)
{
    // When the store is missing, the callback is given to the alert twice, for confirming and for
    // cancelling, so the caller goes on whichever way the alert is answered.
    if (!HasScreen<IapPanelViewModel>()) {
        // The store is not in the game yet: the ordinary answer, and the caller goes on.
        ShowAlert(AlertFactory::CreateComingSoonAlert(), callback, callback);
        return;
    }
    Game().IsIapPanelShowing = true;
    OrderViewModel->HideCloseUpAsset();
    ShowViewModel<IapPanelViewModel>({.CurrencyType = currency, .RequiredAmount = requiredAmount},
                                     Weak(this, [this, callback = std::move(callback)](const Value&) {
                                         // At the quit the game has gone before the store's screen.
                                         const auto game = GameController::Instance();
                                         if (!game)
                                             return;
                                         OrderViewModel->ShowCloseUpAsset();
                                         if (callback)
                                             callback();
                                         // Lowered after the callback, so the store still counts
                                         // as open while the callback runs. The mystery panel does
                                         // it the other way round and lowers its flag first.
                                         game->IsIapPanelShowing = false;
                                     }));
}

void MainMenuViewModel::TryShowDailySpecial(bool forceShow, bool cheatAddRandomItems, bool refreshNewItems)
{
    // Needs the server time from the start of the game; without it, or while the feature is
    // locked, none of the options below has any effect.
    if (Game().IsDailySpecialLocked() || !GameTime::IsStartGameServerTimeReady())
        return;
    const auto data = UserDataService();
    const auto config = UserConfigService::Instance();
    if (refreshNewItems)
        data->ResetDailySpecialItems();
    if (cheatAddRandomItems) {
        config->SetArrayList(UserConfigKey::LastSaleItemList, Json::List());
        data->RandomDailyNewItemIfNoItemToday = true;
    }
    // Forcing does not open the panel itself. It overwrites the date of the last show with the
    // minimum date, so the comparison with today below finds them different, as if the panel had
    // not been shown today.
    if (forceShow)
        config->SetString(UserConfigKey::LastSaleItemAutoPopupDate,
                          DateTime::MinValue().ToString(::UserDataService::DailySpecialDateFormat));
    GameTime::GetServerTime("DailySpecial", Weak(this, [](DateTime now) {
                                // The answer may come later, so the data and configuration are
                                // fetched afresh and not captured. Both dates are compared as
                                // text, which works only as long as the date is written and read
                                // with the same DailySpecialDateFormat.
                                const auto data = UserDataService();
                                const std::string today = now.ToString(::UserDataService::DailySpecialDateFormat);
                                const std::string shown =
                                    UserConfigService::Instance()->GetString(UserConfigKey::LastSaleItemAutoPopupDate);
                                data->DailySpecialItems();
                                if (today != shown && data->IsWaitingToShowDailyPanelForToday())
                                    StateService::Instance()->GoToPopupState();
                            }));
}

void MainMenuViewModel::ShowDailySpecial(Action closeCallback)
{
    // The panel opens when the server's time arrives, not within this call, because that time
    // supplies the date recorded below.
    GameTime::GetServerTime(
        "DailySpecial", Weak(this, [this, closeCallback = std::move(closeCallback)](DateTime now) {
            ShowViewModel<DailySpecialPanelViewModel>({}, Weak(this, [this, closeCallback](const Value& result) {
                                                          // A result of `true` means that the player goes on
                                                          // to dress up; neither the callback nor
                                                          // GoOnAfterPanel runs then, as either could take the
                                                          // menu away from there. Any other result counts as a
                                                          // plain close.
                                                          const bool toDressup = result.Is<bool>() && result.To<bool>();
                                                          Log::Info("dressup: {}", toDressup);
                                                          // At the quit the game has gone before the panel.
                                                          if (toDressup || !GameController::Instance())
                                                              return;
                                                          if (closeCallback)
                                                              closeCallback();
                                                          else
                                                              GoOnAfterPanel();
                                                      }));
            // Recorded as soon as the panel is opened, without waiting for its close.
            // TryShowDailySpecial then finds today's date already stored and does not ask for the
            // Popup state again that day.
            UserConfigService::Instance()->SetString(UserConfigKey::LastSaleItemAutoPopupDate,
                                                     now.ToString(::UserDataService::DailySpecialDateFormat));
        }));
}

void MainMenuViewModel::ShowFullScreenLoadingPanel(LoadType loadType, int id, Action callBack,
                                                   const std::string& userFurnitureMetaStr)
{
    ShowViewModel<FullScreenLoadingPanelViewModel>({.LoadType = loadType,
                                                    .Id = id,
                                                    .Callback = std::move(callBack),
                                                    .UserFurnitureMetaStr = userFurnitureMetaStr});
}

void MainMenuViewModel::HackShowAlert(Ptr<Alert> alert, Action confirm, Action cancel)
{
    ShowAlert(std::move(alert), std::move(confirm), std::move(cancel));
}

void MainMenuViewModel::ShowAddressNotOpened(const std::string& address)
{
    // The clipboard is written only when there is text to put there, so an address that cannot be
    // shown does not wipe out what the player had copied.
    if (const std::string shown = AlertFactory::AddressToShow(address); !shown.empty())
        Input::SetClipboard(shown);
    ShowAlert(AlertFactory::CreateAddressNotOpenedAlert(address));
}

// Poll rewards

void MainMenuViewModel::AddPollBooster(BoosterService& boosters, const std::string& currency, int amount)
{
    // The reward is named "..._<booster id>".
    const auto parts = Strings::Split(currency, '_');
    // "booster_7" splits into "booster" and "7" and gives id 7; a third part, as in "booster_7_x",
    // is ignored. "booster" alone has too few parts and "booster_x" holds no number, so both end
    // in the warning with nothing added.
    const auto boosterId = parts.size() < 2 ? std::nullopt : TryParseInt(parts[1]);
    if (!boosterId) {
        Log::Warning("caught error when getting booster from poll:\n\"{}\" names no booster id after its \"_\"",
                     currency);
        return;
    }
    // A failure is caught here and does not reach GrantPollReward, which then finishes as if the
    // booster had been added.
    try {
        boosters.AddBooster(New<QoxaBooster>(*boosterId), amount, true, TransactionPlace::POLL);
    } catch (const std::exception& error) {
        Log::Warning("caught error when getting booster from poll:\n{}", error.what());
    }
}

// Books what a poll answer earned and returns what is to be shown for it, without showing it. The
// caller runs this inside its atomic save and calls the returned function only after the commit,
// so no note can announce a reward that was rolled back. The function returned does nothing for
// most rewards, but it is never empty.
std::function<void()> MainMenuViewModel::GrantPollReward(const Vessa::Services::Polljoy::Poll& poll)
{
    const auto player = UserDataService::Instance();
    const int amount = poll.VirtualAmount;
    // Trimmed and lowered before matching, so " Coin " with an amount of 50 earns 50 coins. For
    // many kinds the amount is not a quantity but an id: "prod" with 120 unlocks product 120. A
    // name that matches nothing grants nothing and is only logged.
    const std::string currency = Strings::ToLower(Strings::Trim(poll.VirtualCurrency));
    const auto place = TransactionPlace::POLL;
    std::function<void()> shown = [] {};
    // The test for an existing unlock keeps a repeated reward from adding the same entry twice.
    const auto unlock = [&](UnlockTypeEnum type, int id) {
        if (!player->HasUserUnlockItem(type, id))
            player->AddUserUnlockItem(type, id);
    };
    // For elements that can be looked up by themselves, without a separate type and id. It takes
    // the result of a lookup straight away, so an id that finds no element ends here as null and
    // does nothing.
    const auto unlockElement = [&](const auto& element) {
        if (element && !player->HasUserUnlockItem(*element))
            player->AddUserUnlockItem(*element);
    };
    // The answer may come as the game closes: what needs the game's services is skipped then.
    const auto game = GameController::Instance();
    const auto quests = game ? game->QuestService() : nullptr;
    if (currency == "vip") {
        player->EarnVIP_Pt(amount, place);
    } else if (currency == "coin" || currency == "gem") {
        const bool coins = currency == "coin";
        coins ? player->EarnCoin(amount, place) : player->EarnGem(amount, place);
        StatisticsService()->LogTransaction(coins ? TransactionType::coins_in : TransactionType::gems_in,
                                            TransactionSubType::poll, TransactionSubSubType::none, amount);
    } else if (currency == "deal") {
        // The deal's contents are unlocked by id first; the VIP points follow only if the deal
        // itself is found, since they are read from it.
        player->UnlockSpecialDealContents(amount);
        if (const auto deal = player->GetSpecialDeal(amount))
            player->EarnVIP_Pt(deal->VipPoint, place);
    } else if (currency == "prod") {
        unlockElement(player->GetProduct(amount));
    } else if (currency == "pose") {
        unlockElement(player->GetPose(amount));
    } else if (currency == "youcus") {
        unlockElement(player->GetYouCustomization(amount));
    } else if (currency == "furn") {
        if (const auto furniture = player->GetFurniture(amount)) {
            // The unlock happens at most once, but the inventory grows with each grant: a second
            // reward of the same furniture gives the player another piece.
            unlock(UnlockTypeEnum::Furniture, furniture->FurnitureId);
            player->IncrementUserFurnitureInventory(furniture->FurnitureId);
        }
    } else if (currency == "wall") {
        if (const auto wallpaper = player->GetWallpaper(amount))
            unlock(UnlockTypeEnum::Wallpaper, wallpaper->WallpaperId);
    } else if (currency == "tile") {
        if (const auto tile = player->GetFloorTile(amount))
            unlock(UnlockTypeEnum::FloorTile, tile->FloorTileId);
    } else if (currency == "reward") {
        // The amount names the contest, and what is unlocked is that contest's great reward, not
        // an item with the amount as its id.
        if (const auto contest = player->GetContest(amount))
            unlock(UnlockTypeEnum::Item, contest->RewardGreatValue);
    } else if (currency == "key") {
        player->EarnKey(amount, place);
    } else if (currency == "ticket") {
        player->EarnTicket(amount, TransactionPlace::NONE);
    } else if (currency == "cq") {
        if (quests)
            quests->ForceFinishQuest(amount, true);
    } else if (currency == "taskc") {
        if (const auto task = quests ? quests->GetTask(amount) : nullptr)
            quests->FinishTask(task);
    } else if (currency == "et") {
        if (const auto treasures = game ? game->EndlessTreasureService : nullptr)
            treasures->EarnReward(amount);
    } else if (currency == "staff") {
        if (const auto characters = game ? game->CharacterService : nullptr)
            characters->CreateStaff(amount);
    } else if (currency == "collr") {
        if (const auto mysteries = game ? game->MysteryService : nullptr)
            mysteries->SetMysterySetState(amount, MysteryService::UserMysterySetState::FINISH);
    } else if (currency == "ss_gem") {
        // No quest or contest brings these, so no collect popup: a note says what the stash holds now.
        StylishStashService::Instance()->AddStashGem(amount);
        // Replaces the empty function, so the note appears after the commit, when the gems it
        // reports are in the save.
        shown = [] { AddStashGemView::Show(); };
    } else if (currency.find("booster") != std::string::npos) {
        // Matched by substring, because the name carries the booster's id as well. The substring
        // tests stand behind the exact names so that those are matched first.
        if (const auto boosters = game ? game->BoosterService : nullptr)
            AddPollBooster(*boosters, currency, amount);
    } else if (currency.find("sp_pc") != std::string::npos) {
        // Only a debt is written down here, as part of the player's save. PrepareForPollJoyReward
        // settles it with PayOwed once the save has succeeded.
        SeasonPass::SeasonPassController::Owe(*player, 0, true);
    }
    // A separate chain that is tried whatever the first one did. None of its three names matches
    // there: "chic_choice", "sp_pt" and "rateus" equal none of the exact names and contain neither
    // "booster" nor "sp_pc".
    if (currency == "chic_choice") {
        if (const auto choices = game ? game->ChicChoiceService : nullptr)
            choices->SetChicChoicePurchased(amount);
    } else if (currency.find("sp_pt") != std::string::npos) {
        SeasonPass::SeasonPassController::Owe(*player, amount, false);
    } else if (currency == "rateus") {
        // Only the answer that the poll rewards leads to the store; this desktop opens no store's address, and
        // says so in its log.
        Log::Info("response: {}", poll.Response);
        Log::Info("virtural: {}", poll.VirtualResponse);
        // An answer other than the rewarded one leaves early with the function that does nothing,
        // so no store page is asked for; the closing log line is skipped too.
        if (poll.Response != poll.VirtualResponse)
            return shown;
        shown = [] { Desktop::OpenUrl("market://details?id=" + Vessa::ApplicationDetails::CurrentDetails()->AppId()); };
    }
    Log::Info("{}:{}:{}", poll.PollText, poll.VirtualCurrency, amount);
    return shown;
}

void MainMenuViewModel::PrepareForPollJoyReward()
{
    using Vessa::Services::Polljoy::IPolljoyService;
    using Vessa::Services::Polljoy::Poll;
    // Without a poll service there is nothing to listen to. Otherwise the subscription must be in
    // place before the unheard answers are sent again at the end, or their rewards would arrive
    // with nobody to book them.
    const auto polls = ServiceContainer::TryResolve<IPolljoyService>();
    if (!polls)
        return;
    AddDisposable(polls->PollDidResponded.Subscribe(Weak(this, [](const Poll& poll) {
        const auto player = UserDataService::Instance();
        // The answer's claim is booked with its reward, so that an answer that the service granted again, after a reply
        // that was lost, is paid only when this save has not paid it.
        const std::string key = fmt::format("poll_{}_claim", poll.PollId);
        // Suppose poll 12 has the claim "a1" stored under "poll_12_claim". If "a1" arrives again,
        // it is not paid a second time, only reported as booked, which is what the earlier run may
        // not have managed. A different claim is paid and replaces it. An empty claim skips the
        // test and is paid each time it arrives.
        if (!poll.Claim.empty() && player->GetSavedSetting(key, key) == poll.Claim)
            return Polls::Booked(poll.Claim);
        std::function<void()> shown;
        try {
            // Claim and reward are committed together. If the claim were saved alone, a failure in
            // between would mark the answer as paid without paying it; the other way round, a
            // repeat would pay it twice.
            player->Atomically([&] {
                if (!poll.Claim.empty())
                    player->SetSavedSetting(key, key, poll.Claim);
                shown = GrantPollReward(poll);
            });
        } catch (const SQLite::SQLiteException& error) {
            // On this path the claim is not reported as booked, no backup is made and nothing is
            // shown, so the player is not told of a reward that the save does not hold. The
            // booster service is asked to take back what the grant may have added to it.
            Log::Warning("The reward of poll {} is not saved: {}", poll.PollId, error.what());
            if (const auto game = GameController::Instance(); game && game->BoosterService)
                game->BoosterService->TakeBack();
            return;
        }
        // Reached only after the commit, which is what makes it right to report the claim:
        // reported any earlier, a failed save would lose the reward.
        Polls::Booked(poll.Claim);
        // The service grants an answer once: a backup of the session's start would lack the reward for good.
        Vessa::UserService::StandardCloudBackupManager::BackupWhatTheServerGave(player->UserData()->UserLevel);
        // What the reward owes the season pass is in the save now; an open season takes it at once.
        SeasonPass::SeasonPassController::Instance()->PayOwed();
        // Last, so that a note or store page opens over a finished booking. It can be called
        // without a test, because GrantPollReward starts out with a function that does nothing and
        // returns either that or a replacement.
        shown();
    })));
    // An answer whose reply was lost at the last run is sent again, now that its reward is listened for.
    polls->AnswerUnheard();
}
