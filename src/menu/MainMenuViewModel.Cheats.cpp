/*
 * Answers the presses on the main menu's counters and carries out the cheats of its developer
 * panel. ToggleCheating flips a flag in the player's data, and the counters' methods read it to
 * choose between a grant and their ordinary action. The popup cheats queue a state and enter it if
 * the game allows. The contest cheats write made-up entries to the database and register them with
 * the contest service; CheatShowContestResultPopup then picks up uncollected entries, loads two
 * pictures for each and queues the result.
 */
#include "menu/MainMenuViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/contests/Contest.h"
#include "data/economy/LevelConfig.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "device/Device.h"
#include "devtools/gui/DebugConsoleButton.h"
#include "engine/scene/Scene.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/TableQuery.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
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

// Used for both the grant and the logged transaction, so the two amounts agree.
constexpr int CheatCoins = 10'000'000;
constexpr int CheatGems = 1'000;

// Needs an existing controller; the services it holds may be missing, and most callers test them.
GameController& Game()
{
    return *GameController::Instance();
}

bool IsCheating()
{
    return UserDataService::Instance()->UserData()->IsCheating;
}

// Queues before it tries to go: when the game can't enter popups at the moment, the popup stays in
// the queue.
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
        // Set when cheating is turned on and not cleared here when it is turned off.
        player->UserStatLogger()->IsCheatMode = true;
        if (const Handle<DebugConsoleButton> button = Scene::FindFirst<DebugConsoleButton>())
            button->SetEnabled(!button->IsEnabled());
        // Counts only the times cheating is turned on, so each step takes two presses. The graph
        // switches at 7, 14, 21 and so on, the header at 19, 39, 59.
        ++ToggleTime;
        if (ToggleTime % 7 == 0)
            Game().ToggleFPSGraph();
        if (ToggleTime % 20 == 19)
            Game().TogglHeaderUI();
    }
    // Runs both ways, on and off, so that the available sets follow the new value of the flag.
    if (const auto mystery = Game().MysteryService; mystery && !Game().IsMysteryLocked())
        mystery->UpdateAvailableMysterySet(user->IsCheating);
}

// The counters' own buttons: the XP details and the store, or in cheat mode a grant.
void MainMenuViewModel::GainXp()
{
    // The details box opens or closes in either mode; the grant comes on top of it when cheating.
    ShowXpDetailsBox = !ShowXpDetailsBox;
    if (!IsCheating())
        return;
    const auto player = UserDataService();
    const auto user = player->UserData();
    const auto config = player->GetLevelConfig(user->UserLevel);
    // A level without a configuration counts as needing 0 XP, and then nothing is granted.
    const int required = config ? config->RequireXp : 0;
    if (required <= 0)
        return;
    // Takes two presses to a level. With 100 XP required and 40 held, the first press sets the XP
    // to 0 and earns 99; the next finds 99 and earns the last 1. Level-up can thus be watched on
    // its own press.
    int grant = 1;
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
    // The grant is logged as a cheat transaction, apart from ordinary income.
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
    // The gem counter also renews the contest keys. GainKeys tests the cheat flag itself, as it
    // can be called on its own.
    GainKeys();
}

void MainMenuViewModel::GainKeys()
{
    if (IsCheating() && Game().ContestService)
        Game().ContestService->CheatResetKey();
}

void MainMenuViewModel::ResetGame()
{
    // The preferences are closed and the database disconnected before the file is deleted, so that
    // nothing open is left to write to it. The restart message goes last.
    if (const auto preferences = Vessa::IO::Preferences::Instance())
        preferences->Close();
    const auto database = ServiceContainer::TryResolve<DatabaseManager>();
    // With no connected database nothing is deleted, but the game restarts all the same.
    if (database && database->IsConnected()) {
        database->Disconnect();
        DatabaseManager::DeleteUserDb();
    }
    Messenger::Publish(RestartGameMessage{});
}

void MainMenuViewModel::CheatUnlockQuest()
{
    // A quest number of 0 means that none is chosen.
    if (const int quest = Game().CheatUnlockQuestId; quest != 0 && Game().QuestService())
        Game().QuestService()->AddQuest(quest, true, true);
}

// A free deal is only for trying deals out inside the editor; a player's build never grants one.
void MainMenuViewModel::CheatBuyDeal()
{
    auto& game = Game();
    const int dealId = game.CheatUnlockDealId;
    if (!Device::IsEditor || dealId == 0)
        return;
    // The download gets no callback, and the unlocking below does not look at how it went.
    if (game.QoxaBundleUpdateService)
        game.QoxaBundleUpdateService->DownloadSpecialDeal(dealId, nullptr);
    const auto player = UserDataService();
    player->UnlockSpecialDealContents(dealId);
    // The points depend on the deal's own row; if it is not found, the contents are still unlocked
    // but no points are earned.
    if (const auto deal = player->GetSpecialDeal(dealId))
        player->EarnVIP_Pt(deal->VipPoint, TransactionPlace::SPECIAL_DEAL);
}

void MainMenuViewModel::ToggleCheatLockCamera()
{
    auto& game = Game();
    game.IsLockedCamera = !game.IsLockedCamera;
    if (const auto camera = Vessa::Simulation::CameraController::Instance()) {
        // All three movements are set from the flag and not flipped one by one, so they can't fall
        // out of step with it. With no camera only the flag changes.
        camera->AllowPanning = !game.IsLockedCamera;
        camera->AllowZooming = !game.IsLockedCamera;
        camera->AllowYawing = !game.IsLockedCamera;
    }
}

void MainMenuViewModel::CheatShowContestStartedPopup()
{
    // The popup needs a contest that can be entered, so without one the cheat writes to the log
    // and queues nothing.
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
    const auto quests = Game().QuestService();
    const auto quest = quests ? quests->GetQuest(FirstQuestId) : nullptr;
    // Shows the first quest's opening dialog, provided that the quest is found and its dialog can
    // be played.
    if (quest && UserDataService::CanPlayDialog(quest->OpenDialogId()))
        ShowViewModel<SingleAvatarDialogViewModel>(
            {.SlideShowId = quest->OpenDialogId(), .AutoSwitchStatusBar = false});
}

void MainMenuViewModel::CheatLevel(const std::string& target)
{
    // Text that is no number, and 0, are ignored.
    const auto level = TryParseInt(target);
    if (!level || *level == 0)
        return;
    const auto player = UserDataService();
    const int current = player->UserData()->UserLevel;
    int xp = 0;
    // Adds up the XP of the levels above the current one up to and including the target: from
    // level 5 to 8 it takes the rows of 6, 7 and 8. A target at or below the current level adds up
    // to 0.
    for (const auto& config : player->LevelConfigList())
        if (config->UserLevel > current && config->UserLevel <= *level)
            xp += config->RequireXp;
    player->EarnXp(xp);
    if (const auto bundles = Game().QoxaBundleUpdateService)
        for (int step = 1; step <= player->UserData()->UserLevel; ++step)
            bundles->DownloadBundlePriority(step);
}

std::string MainMenuViewModel::SampleEntryPicture()
{
    // The host comes from the current server settings, so the picture is asked of the server the
    // game is set to.
    return "http://" + Vessa::Net::ServerSettings::Current().ContestHost + "/contest-pictures/1.jpg";
}

namespace {

// Every made-up entry gets this same number, so it can't tell one of them from another.
constexpr int FakeRecordId = -1000;
constexpr int FakeLastUpdate = 1487844929;

/// The player's entry for the contest, inserted when there is none.
Ptr<DB::UserContest> EntryFor(int contestId)
{
    if (auto entry = Game().ContestService->GetUserContest(contestId))
        return entry;
    const auto entry = New<DB::UserContest>();
    entry->ContestId = contestId;
    // The new row is stored with little more than its contest number; the caller fills in the rest
    // and saves it again.
    entry->Create();
    return entry;
}

// A path that is not empty and a Rewarded of 0 are just what CheatShowContestResultPopup looks
// for. An entry already collected therefore counts as uncollected again.
void MakeFake(DB::UserContest& entry)
{
    entry.SubmittedPath = MainMenuViewModel::SampleEntryPicture();
    entry.ServerRecordId = FakeRecordId;
    entry.UserLastUpdate = FakeLastUpdate;
    entry.Rewarded = 0;
}

}

Ptr<DB::UserContest> MainMenuViewModel::GetFakeContest()
{
    const auto contests = Game().ContestService;
    auto entry = contests->GetUserContest(ParseInt(DevPanel.ContestId));
    // Only a new entry is made up from scratch. One that exists keeps its picture and its
    // collected state, and gets new ranking, player count and meta below.
    if (!entry) {
        entry = New<DB::UserContest>();
        entry->ContestId = TryParseInt(DevPanel.ContestId).value_or(0);
        MakeFake(*entry);
        entry->Create();
    }
    entry->Ranking = TryParseInt(DevPanel.Rank).value_or(0);
    entry->TotalUser = TryParseInt(DevPanel._TotalPlayers).value_or(0);
    // An empty field takes the look the player is wearing now.
    entry->Meta = DevPanel._ContestMeta.empty() ? contests->GetCurrentDressingMeta(nullptr) : DevPanel._ContestMeta;
    entry->Save();
    contests->AddUserContest(entry);
    return entry;
}

void MainMenuViewModel::CheatAddContestFakeResult()
{
    const auto contests = Game().ContestService;
    const int id = ParseInt(DevPanel.contestIdStr);
    const int ranking = ParseInt(DevPanel.contestRanking);
    const int totalUsers = ParseInt(DevPanel.contestTotalUsers);
    contests->GetContest(id);
    // Unlike GetFakeContest, this overwrites an existing entry's picture, record number and
    // collected state as well.
    const auto entry = EntryFor(id);
    entry->Ranking = ranking;
    MakeFake(*entry);
    entry->TotalUser = totalUsers;
    entry->Save();
    // Saved first, then handed to the service, which gets the entry with all its values set.
    contests->AddUserContest(entry);
    contests->AddFakeinishedContest(id);
    Log::Info("Added Fake Contest Result: {} with rank {}", id, ranking);
    Log::Info("Hints: F3 can test result popup");
}

void MainMenuViewModel::CheatShowContestResultPopup()
{
    const auto contests = Game().ContestService;
    std::vector<Ptr<DB::Contest>> uncollected;
    // An entry counts as uncollected if a picture was submitted and nothing has been paid. Those
    // whose contest the service can't find are left out.
    for (const auto& entry : UserDataService()->Table<DB::UserContest>().ToList())
        if (!entry->SubmittedPath.Get().empty() && entry->Rewarded == 0)
            if (const auto contest = contests->GetContest(entry->ContestId))
                uncollected.push_back(contest);
    if (uncollected.empty()) {
        Log::Info("Cannot load ContestResult, No uncollected Contests");
        return;
    }
    using PopupData = ContestService::ResultPopupData;
    for (const auto& contest : uncollected) {
        const auto entry = contests->GetUserContest(contest->ContestId);
        if (!entry)
            continue;
        // The answers come after the panel may have closed; they hold only the rows and the service.
        const auto showResult = [contests, contest, entry] {
            // Each contest gets a popup of its own, shared by the two picture callbacks, which
            // keep it alive until they are done.
            const auto popup = New<PopupData>();
            popup->Contest = contest;
            popup->UserContest = entry;
            // Worked out when this function runs, after the contest has been updated, and not when
            // the loop captured the rows.
            popup->Score = ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent);
            const auto topTen = contests->GetTopTenList(contest);
            if (topTen.empty())
                popup->WinnerData = {.Rank = 1, .Score = 100, .ImagePath = SampleEntryPicture(), .RecordId = 1};
            else
                popup->WinnerData = topTen.front();
            // The second argument picks the reward asked about: 0 for gems, 2 for coins, 1 for the
            // item.
            popup->IsGemRewarded = contests->CanShowGoodGreatRewardInResult(contest, 0);
            popup->IsCoinRewarded = contests->CanShowGoodGreatRewardInResult(contest, 2);
            popup->IsItemRewarded = contests->CanShowGoodGreatRewardInResult(contest, 1);
            popup->RewardItem = GameController::Instance()->UserDataService->GetItem(contest->RewardGreatValue);
            // Counts the pictures that have arrived. It is shared because the callbacks outlive
            // this function, and it is a plain int, so both must run on the same thread.
            const auto loaded = std::make_shared<int>(0);
            // Makes a callback for one picture; the member pointer says which field of the popup
            // it fills.
            const auto into = [popup, loaded, contests](Bytes PopupData::* field) {
                return [popup, loaded, contests, field](int, bool succeeded, Bytes picture) {
                    if (!succeeded)
                        return;
                    (*popup).*field = std::move(picture);
                    // Whichever picture comes second queues the popup. If one fails, the count
                    // stops at 1 and the popup is never queued.
                    if (++*loaded != 2)
                        return;
                    contests->ContestResultPopupDataQueue.push_back(popup);
                    Log::Info("Result Popup Load Success");
                    GoToPopup(QueuePopupState::ContestResult);
                };
            };
            Vessa::Net::HandToMainThread(ContestService::LoadImageAsyncEnumerator(
                entry->ServerRecordId, entry->SubmittedPath, into(&PopupData::UserSubmittedImageRaw)));
            Vessa::Net::HandToMainThread(ContestService::LoadImageAsyncEnumerator(
                popup->WinnerData.RecordId, popup->WinnerData.ImagePath, into(&PopupData::WinnerImageRaw)));
        };
        // The ranking and the top ten are brought up to date first, as showResult reads both. A
        // failed update shows no popup for this contest; the others go on by themselves.
        contests->UpdateContestAndTopTen(contest, [showResult](bool succeeded, int) {
            if (succeeded)
                Vessa::Net::HandToMainThread(showResult);
            else
                Log::Info("Cannot load ContestResult, UpdateContestAndTopTen Fail");
        });
    }
}
