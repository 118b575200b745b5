/*
 * Adds the main menu's cheat actions and the counters' buttons that share them. ToggleCheating
 * flips the IsCheating flag in the user data; the XP, coin, gem and key methods read it on each
 * press to decide whether to grant, while the remaining commands act whatever its value. Grants go
 * through UserDataService, and coins and gems are also logged as cheat transactions. The popup
 * cheats pass through the ordinary popup queue, whereas CheatShowDialog opens its view model
 * directly.
 */
#include "ui/mainmenu/MainMenuViewModel.h"

#include "app/GameController.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "data/DatabaseManager.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "devtools/gui/DebugConsoleButton.h"
#include "engine/scene/Scene.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "foundation/preferences/Preferences.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/camera/CameraController.h"

using namespace Korrin::Services;

namespace {

constexpr int CheatCoins = 10'000'000;
constexpr int CheatGems = 1'000;

GameController& Game()
{
    return *GameController::Instance();
}

bool IsCheating()
{
    return UserDataService::Instance()->UserData()->IsCheating;
}

// The entry is queued before the state is requested, because the Popup state shows what the queue
// holds. If the game can't go there now, the entry stays queued.
void GoToPopup(QueuePopupState state)
{
    auto& game = Game();
    game.QueuePopupService->EnqueuePopupState(state);
    if (game.CanGoPopupState())
        StateService::Instance()->GoToPopupState();
}

}

void MainMenuViewModel::ToggleCheating()
{
    const auto player = UserDataService();
    const auto user = player->UserData();
    user->IsCheating = !user->IsCheating;
    if (user->IsCheating) {
        // Switching cheats off again leaves this mark set.
        player->UserStatLogger()->IsCheatMode = true;
        // The button flips only when cheats go on, so it changes at every second toggle and keeps
        // its state when they go off.
        if (const Handle<DebugConsoleButton> button = Scene::FindFirst<DebugConsoleButton>())
            button->SetEnabled(!button->IsEnabled());
        // Counts only the switches to on. The graph flips at counts 7, 14 and 21, the header at
        // 19, 39 and 59.
        ++ToggleTime;
        if (ToggleTime % 7 == 0)
            Game().ToggleFPSGraph();
        if (ToggleTime % 20 == 19)
            Game().TogglHeaderUI();
    }
    // Runs in both directions, so that the available mystery set follows the flag when cheats go
    // off too.
    if (const auto mystery = Game().MysteryService; mystery && !Game().IsMysteryLocked())
        mystery->UpdateAvailableMysterySet(user->IsCheating);
}

// The counters' own buttons: the XP details and the store, or in cheat mode a grant.
void MainMenuViewModel::GainXp()
{
    // The details box flips in either mode; only the grant below depends on cheating.
    ShowXpDetailsBox = !ShowXpDetailsBox;
    if (!IsCheating())
        return;
    const auto player = UserDataService();
    const auto user = player->UserData();
    const auto config = player->GetLevelConfig(user->UserLevel);
    const int required = config ? config->RequireXp : 0;
    // A level without a config, or one that requires no XP, gets no grant, which also keeps
    // required - 1 from falling below 0.
    if (required <= 0)
        return;
    int grant = 1;
    // Two presses make a level. With 100 required and 40 held, the first press clears the XP and
    // grants 99; the next finds 99 and grants the last 1, so the step just short of a level can be
    // looked at.
    if (user->UserXp != required - 1) {
        user->UserXp = 0;
        grant = required - 1;
    }
    player->EarnXp(grant, TransactionSubType::cheat, TransactionSubSubType::none);
}

void MainMenuViewModel::GainCoins()
{
    if (!IsCheating()) {
        ShowIapPanel(CurrencyType::CURRENCY_COIN, 0);
        return;
    }
    UserDataService()->EarnCoin(CheatCoins, TransactionPlace::CHEAT);
    StatisticsService()->LogTransaction(TransactionType::coins_in, TransactionSubType::cheat,
                                        TransactionSubSubType::none, CheatCoins);
}

void MainMenuViewModel::GainGems()
{
    if (!IsCheating()) {
        ShowIapPanel(CurrencyType::CURRENCY_GEM, 0);
        return;
    }
    UserDataService()->EarnGem(CheatGems, TransactionPlace::CHEAT);
    StatisticsService()->LogTransaction(TransactionType::gems_in, TransactionSubType::cheat,
                                        TransactionSubSubType::none, CheatGems);
    // Reached only in cheat mode, so one press of the gem button resets the contest key as well.
    GainKeys();
}

void MainMenuViewModel::GainKeys()
{
    if (IsCheating() && Game().ContestService)
        Game().ContestService->CheatResetKey();
}

void MainMenuViewModel::ResetGame()
{
    // Preferences are closed and the database is disconnected before its file is deleted, and the
    // restart is asked for last. Without a connected database nothing is deleted, but the restart
    // still follows.
    if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->Close();
    const auto database = ServiceContainer::TryResolve<DatabaseManager>();
    if (database && database->IsConnected()) {
        database->Disconnect();
        DatabaseManager::DeleteUserDb();
    }
    Messenger::Publish(RestartGameMessage{});
}

void MainMenuViewModel::CheatUnlockQuest()
{
    // An id of 0 means that no quest was chosen.
    if (const int quest = Game().CheatUnlockQuestId; quest != 0 && Game().QuestService)
        Game().QuestService->AddQuest(quest, true, true);
}

void MainMenuViewModel::ToggleCheatLockCamera()
{
    auto& game = Game();
    // The flag flips even when there is no camera; a camera that exists has all three movements
    // set from it, not flipped one by one.
    game.IsLockedCamera = !game.IsLockedCamera;
    if (const auto camera = Vessa::Simulation::CameraController::Instance()) {
        camera->AllowPanning = !game.IsLockedCamera;
        camera->AllowZooming = !game.IsLockedCamera;
        camera->AllowYawing = !game.IsLockedCamera;
    }
}

void MainMenuViewModel::CheatShowContestStartedPopup()
{
    // Checked before queuing, so that no popup is queued without a contest to announce.
    if (!Game().ContestService || !Game().ContestService->NewestEnterableContest()) {
        Log::Info("No new enterable contests");
        return;
    }
    GoToPopup(QueuePopupState::ContestStarted);
}

void MainMenuViewModel::CheatShowSalesReportPopup()
{
    GoToPopup(QueuePopupState::SalesReport);
}

void MainMenuViewModel::CheatShowContestWinnerPopup()
{
    GoToPopup(QueuePopupState::ContestWinner);
}

void MainMenuViewModel::CheatShowDialog()
{
    const auto quests = Game().QuestService;
    const auto quest = quests ? quests->GetQuest(FirstQuestId) : nullptr;
    if (quest && UserDataService::CanPlayDialog(quest->OpenDialogId()))
        ShowViewModel<SingleAvatarDialogViewModel>(
            {.SlideShowId = quest->OpenDialogId(), .AutoSwitchStatusBar = false});
}

void MainMenuViewModel::CheatLevel(const std::string& target)
{
    const auto level = TryParseInt(target);
    if (!level || *level == 0)
        return;
    const auto player = UserDataService();
    const int current = player->UserData()->UserLevel;
    int xp = 0;
    // Sums the levels above the current one up to the target: from level 3 with target 5, those of
    // 4 and 5. A target at or below the current level gives 0.
    for (const auto& config : player->LevelConfigList())
        if (config->UserLevel > current && config->UserLevel <= *level)
            xp += config->RequireXp;
    player->EarnXp(xp);
    if (const auto bundles = Game().QoxaBundleUpdateService)
        for (int step = 1; step <= player->UserData()->UserLevel; ++step)
            bundles->DownloadBundlePriority(step);
}
