/*
 * Drives the contest screen from opening to leaving: OnEnter starts an update with the server,
 * OnOpeningUpdated moves on to the main menu, and UpdateMainMenuTag builds the list of the chosen
 * tab. ChangeState runs the leaving step of the old state and the entering step of the new one.
 * SelectedContest keeps one row selected and has ShowSelection fill in its details, which also
 * points `_contest` at that row's contest. Tick renews the countdowns once a second while the main
 * menu is up. Work that finishes later carries the `_visit` number it was started with and is
 * dropped once that number has changed.
 */
#include "features/contests/ContestViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRewardItem.h"
#include "data/contests/GlobalGroup.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestTipViewModel.h"
#include "foundation/converters/Converters.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkThreads.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/StateService.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using Korrin::Services::StateService;
using State = ContestViewModel::ContestViewState;

namespace {

constexpr std::chrono::milliseconds TickPeriod{1000};

}

// Either service may be null, in which case Contests() and Data() fall back to the global ones. If
// there is no contest service even then, the group list simply stays empty.
ContestViewModel::ContestViewModel(Ptr<::UserDataService> userDataService,
                                   Ptr<Korrin::Services::ContestService> contestService)
    : _userDataService(std::move(userDataService)), _contestService(std::move(contestService))
{
    const auto contests = Contests();
    if (!contests)
        return;
    auto groups = contests->GlobalGroupTypeList();
    // Sorted by id, with groups that share an id staying in the order the service gave them.
    std::ranges::stable_sort(groups, {}, [](const auto& group) { return group->GlobalGroupId; });
    std::vector<Ptr<GlobalGroupElementViewModel>> rows;
    for (const auto& group : groups)
        rows.push_back(New<GlobalGroupElementViewModel>(group->Title, group->Url, group->Country1, group->Country2,
                                                        group->Country3, group->Country4, group->GameBrowser));
    GlobalGroupList.Reset(std::move(rows));
}

// Looked up on each call, so a global service that is set up after this object is still found. The
// result can be null and callers test for it.
Ptr<ContestService> ContestViewModel::Contests() const
{
    return _contestService ? _contestService : GameServices::Contests();
}

// Unlike Contests(), the result is mostly used without a test, so user data has to be loaded
// before the screen opens.
Ptr<::UserDataService> ContestViewModel::Data() const
{
    return _userDataService ? _userDataService : UserDataService::Instance();
}

void ContestViewModel::Dispose()
{
    // Makes pending callbacks stale before anything is released. Replace without a new texture
    // then empties the property and destroys the snapshot it held.
    ++_visit;
    Replace(SnapshotTex);
    BaseNetworkViewModel::Dispose();
}

// Visits

void ContestViewModel::OnEnter(int contestId, bool isSnapshot)
{
    // Raised first, so that answers meant for an earlier visit no longer count. CloseVoteReward
    // also calls this method, with contest 0, to reload the screen in place.
    ++_visit;
    _directGoToSnapshot = isSnapshot;
    // A visit opens on the contests to vote on, unless it was asked for a contest to enter.
    _mainTag = MainMenuTag::Vote;
    // Dropping the old selection here keeps UpdateMainMenuTag from finding its id and selecting
    // the same contest again in the new visit.
    SelectedContest(nullptr);
    _loadingType = LoadingType::InitUpdate;
    ChangeState(State::Loading);
    const auto game = GameController::Instance();
    // Under maintenance the server is not asked at all: the screen stays in Loading behind the
    // alert, whose answer returns to the normal state.
    if (game && game->IsChallengeMaintain) {
        ShowAlert(AlertFactory::Create("Sorry...", game->ChallengeMaintainMsg, false, "Okay"),
                  [] { StateService::Instance()->GoToNormalState(); });
        return;
    }
    const auto contests = Contests();
    if (!contests) {
        ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), [] { StateService::Instance()->GoToNormalState(); });
        return;
    }
    const int visit = _visit;
    contests->InitUpdate(Weak(this, [this, visit, contestId](bool success, int code) {
        // The visit is compared here and again inside `answer`, because the player can leave while
        // the answer waits in the main thread's queue.
        if (visit != _visit)
            return;
        const auto answer = Weak(this, [this, visit, contestId, success, code] {
            if (visit == _visit)
                OnOpeningUpdated(success, code, contestId);
        });
        // Without a dispatcher the answer runs at once, on whatever thread the update came back
        // on.
        if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
            dispatcher->EnqueueOnMainThread(answer);
        else
            answer();
    }));
}

// Ends the opening update. On failure the state stays Loading and the alert leads out; on success
// the main menu opens and the service is marked ready.
void ContestViewModel::OnOpeningUpdated(bool success, int code, int contestId)
{
    if (!success) {
        Log::Info("Contest update failed: {}", code);
        // The screen waits behind the alert; either answer closes it.
        const auto toNormal = [] { StateService::Instance()->GoToNormalState(); };
        ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), toNormal, toNormal);
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent("EnterChallengeNetworkProblem",
                                                                                    std::to_string(code));
        return;
    }
    // Has to be stored before the state changes, because OnEnterMainMenu reads it during that
    // call.
    _shortCutContestId = contestId;
    ChangeState(State::MainMenu);
    if (const auto service = Contests())
        service->IsContestServiceReady = true;
    // A game that started offline learns the server's time once the contest server has been reached.
    if (!Vessa::GameTime::IsStartGameServerTimeReady())
        DynamoDBService::GetServerTime([](LoadingStatus status, DateTime time) {
            if (status == LoadingStatus::SUCCESS)
                Vessa::Net::HandToMainThread([time] { Vessa::GameTime::SetStartGameServerTime(time); });
        });
}

void ContestViewModel::OnLeave()
{
    ++_visit;
    // Runs the leaving step of whatever state was open, so a pair, result or snapshot is cleaned
    // up before the rest is cleared.
    ChangeState(State::None);
    ShowStatusBar(false);
    ShowNotEnoughKeysAlert = false;
    ShowGlobalPanel = false;
    showRequirementPreviewPan = false;
    // Closes whichever entry view is open, trying the landscape one first.
    if (ShowLandScapeEntryView || ShowPortraitEntryView)
        CloseViewEntry(ShowLandScapeEntryView ? ShowLandScapeEntryView : ShowPortraitEntryView);
    RemoveSnapshotTexture();
    SelectedContest(nullptr);
    MainMenuContestList.Clear();
    // Lets the first list of the next visit start its own ticks; UpdateMainMenuTag starts none
    // while this is true.
    _ticking = false;
}

void ContestViewModel::Back()
{
    StateService::Instance()->GoToNormalState();
}

void ContestViewModel::CancelLoading()
{
    // The running request is not stopped; raising the number makes its answer stale, so it cannot
    // open a list or a pair after the player has gone back.
    ++_visit;
    StateService::Instance()->GoToNormalState();
}

// The state machine

void ContestViewModel::ChangeState(ContestViewState state)
{
    // The leaving step runs while `_state` still names the old state. Asking for the current state
    // again runs both its leaving and its entering step.
    switch (_state) {
    case State::SnapshotBoutique: OnLeaveSnapshotBoutique(); break;
    case State::Result: OnLeaveResult(); break;
    case State::Vote: OnLeaveVote(); break;
    default: break;
    }
    // State and flags are set before the entering step because that step may change the state
    // itself: OnEnterMainMenu can go on to SnapshotBoutique. Flags set afterwards would overwrite
    // those of the inner call.
    _state = state;
    IsLoading = state == State::Loading;
    IsMainMenu = state == State::MainMenu;
    IsVoteState = state == State::Vote;
    IsResultState = state == State::Result;
    IsSnapshotState = state == State::SnapshotBoutique;
    switch (state) {
    case State::MainMenu: OnEnterMainMenu(); break;
    case State::Vote: OnEnterVote(); break;
    case State::Result: OnEnterResult(); break;
    case State::SnapshotBoutique: OnEnterSnapshotBoutique(); break;
    default: break;
    }
    // Raised after the entering step, so listeners find the new state filled in.
    StateChange = true;
}

// Main menu

void ContestViewModel::ShowStatusBar(bool open)
{
    const auto game = GameController::Instance();
    const auto bar = game ? game->StatusBar() : nullptr;
    if (!bar)
        return;
    using BarType = IStatusBar::StatusBarType;
    if (open) {
        // A popup that the bar opens closes the screen first; one hook, however often the main menu is entered.
        if (!_openPopup)
            _openPopup = bar->OnOpenPopup.Subscribe(this, [this] { Back(); });
        bar->SetStatus(BarType::White);
    } else {
        // Drops the hook, so that a popup opened after the screen has closed does not call Back.
        _openPopup.Reset();
        bar->SetStatus(BarType::Normal);
    }
}

void ContestViewModel::OnEnterMainMenu()
{
    bool isShortCut = false;
    if (_shortCutContestId >= 1) {
        // The id is taken and cleared together, so it applies to one entry into the menu. After
        // OnEnter(42, false) the Enter tab opens with contest 42 selected; coming back later from
        // a vote opens the Vote tab.
        const int id = std::exchange(_shortCutContestId, 0);
        UpdateMainMenuTag(MainMenuTag::Enter);
        const auto row = std::ranges::find_if(
            MainMenuContestList, [id](const Row& candidate) { return candidate->Contest()->ContestId == id; });
        // UpdateMainMenuTag has already selected a row; this replaces it with the one asked for.
        if (row != MainMenuContestList.end()) {
            SelectedContest(*row);
            isShortCut = true;
        }
        // The top of the list when the contest asked for is not in it, where the first row is selected.
        GotoIndex = GetIndex(id);
    } else {
        UpdateMainMenuTag(MainMenuTag::Vote);
        GotoIndex = 0;
    }
    ShowStatusBar(true);
    // Only the boutique contest asked for can be photographed for, not whichever row the list selected first.
    if (std::exchange(_directGoToSnapshot, false) && isShortCut && _selectedCev->IsBoutiqueType()) {
        ChangeState(State::SnapshotBoutique);
        return;
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("ContestMainTab");
}

ContestElementViewModel::ContestTabs ContestViewModel::TabOf(MainMenuTag tag)
{
    using Tabs = ContestElementViewModel::ContestTabs;
    return tag == MainMenuTag::Enter ? Tabs::Enter : tag == MainMenuTag::Vote ? Tabs::Vote : Tabs::Result;
}

void ContestViewModel::UpdateMainMenuTag(MainMenuTag tag)
{
    // Rebuilds the tab from nothing: it fetches and sorts the contests, makes a new row for each,
    // selects one again, starts the ticks if none are running and finally shows an alert if there
    // is nothing to do.
    const auto contests = Contests();
    if (!contests)
        return;
    // Set before any row is selected, since SelectedContest and ShowSelection both decide by the
    // current tab.
    _mainTag = tag;
    MainTagIndex = static_cast<int>(tag);
    const int level = Data()->UserData()->UserLevel;

    ContestService::Contests list;
    bool noneDownloaded = false;
    if (tag == MainMenuTag::Vote) {
        list = contests->GetVoteList();
        const auto bundles = GameServices::Bundles();
        // An empty list also counts as none downloaded, which is why the alerts at the end test
        // for an empty list first.
        noneDownloaded = bundles && std::ranges::none_of(list, [&](const auto& contest) {
                             return bundles->IsContestBgDownloaded(contest);
                         });
        // Contests with the fewest votes on average come first, which also decides which ones
        // survive the cap per kind below.
        std::ranges::stable_sort(list, {}, [](const auto& contest) { return contest->AverageVotedCount; });
    } else if (tag == MainMenuTag::Enter) {
        // Daily contests first, then those that the player's level reaches, each by the end of their entries.
        list = contests->GetEnterList(0);
        // False sorts before true, so daily contests lead, followed by those within reach. At
        // level 10 a contest that unlocks at 5 comes before one that unlocks at 12, even if the
        // latter closes sooner.
        std::ranges::stable_sort(list, {}, [level](const auto& contest) {
            return std::tuple(!contest->IsDailyContest(), level < contest->UnlockLevel, contest->EndTimestamp);
        });
    } else {
        list = contests->JoinedFinishContest();
        // The contests that ended last come first.
        std::ranges::stable_sort(list, std::greater{}, [](const auto& contest) { return contest->EndTimestamp; });
    }
    // The rows are about to be replaced, so the selection is carried over by contest id rather
    // than by row.
    const int rememberedId = _selectedCev ? _selectedCev->Contest()->ContestId : 0;
    if (_selectedCev)
        SelectedContest(nullptr);
    const int64_t now = contests->ServerTime();
    // Taken before the cheat contests are added, so they do not hide the alert that nothing is up
    // for voting.
    const bool noneListed = list.empty();
    const auto& cheats = contests->CheatContestList;
    list.insert(list.end(), cheats.begin(), cheats.end());

    const auto game = GameController::Instance();
    const bool limitVotes = game && game->IsChallengeLimitVote;
    std::vector<Row> rows;
    Row remembered;
    const int visit = _visit;
    int boutiques = 0, fashions = 0;
    constexpr int MostOfAKind = 100;
    for (const auto& contest : list) {
        // The counters rise only in the Vote tab. The 101st boutique contest and those after it
        // are left out, and fashion contests are counted separately; other kinds have no cap.
        if (tag == MainMenuTag::Vote && ((contest->IsBoutiqueContest() && ++boutiques > MostOfAKind) ||
                                         (contest->IsFashionContest() && ++fashions > MostOfAKind)))
            continue;
        const auto row = New<ContestElementViewModel>(contest,
                                                      Weak(this,
                                                           [this, visit](const Row& selected) {
                                                               if (visit == _visit)
                                                                   SelectedContest(selected);
                                                           }),
                                                      Weak(this, [this, visit](const Row& selected, int what) {
                                                          if (visit == _visit)
                                                              CheatSelectedContestInResult(selected, what);
                                                      }));
        row->CurrentTab = TabOf(tag);
        if (tag == MainMenuTag::Enter) {
            row->CanEnter = level >= contest->UnlockLevel;
            row->HasEntered = contests->HasJoinContest(contest->ContestId);
        } else if (tag == MainMenuTag::Vote) {
            row->VoteRewardAmount = _getVotingRewardCoins(contest);
            // With votes limited, only the first two contests and those in their final round pay keys.
            row->IsDisableVoteReward = limitVotes && rows.size() >= 2 && !contest->FinalRoundStarted;
        }
        // Called for every tab; rows of the Vote and Result tabs then get their own update on top.
        row->UpdateInEnter(now);
        if (tag == MainMenuTag::Vote)
            row->UpdateInVote(now);
        if (tag == MainMenuTag::Result) {
            const auto entry = contests->GetUserContest(contest->ContestId);
            // Collectable only if the player has an entry whose reward is still at 0; a contest
            // without an entry passes false.
            row->UpdateInResult(entry && entry->Rewarded == 0);
        }
        if (contest->ContestId == rememberedId)
            remembered = row;
        rows.push_back(row);
        // Reports a contest as shown once: its id is saved right away and later lists skip it. The
        // id is recorded even when the type has no event name.
        if (const auto shown = contests->ContestShowedIdList();
            tag == MainMenuTag::Enter && std::ranges::find(shown, contest->ContestId) == shown.end()) {
            if (const auto event = AttributionName("Show", *contest); !event.empty())
                TenjinService::SendEvent(event, contest->ContestId);
            contests->AddContestShowedId(contest->ContestId);
            contests->SaveContestShowedIdList();
        }
    }
    // Rows that pay keys move to the front, and among them those not yet in the final round come
    // first. The order is then the first two if they are not in the final round, all in the final
    // round, and last the rows without keys; ties keep their earlier order.
    if (tag == MainMenuTag::Vote && limitVotes)
        std::ranges::stable_sort(rows, {}, [](const Row& row) {
            return std::pair(row->IsDisableVoteReward, row->Contest()->FinalRoundStarted);
        });
    MainMenuContestList.Reset(rows);
    IsListEmpty = rows.empty();
    EmptyText = tag == MainMenuTag::Vote    ? "No contest is voting right now. Please try later."
                : tag == MainMenuTag::Enter ? "No contest is open right now. Please try later."
                                            : "Contests that you entered show here once they have finished.";
    // Falls back from the remembered contest to the first row, and to null for an empty list,
    // which makes ShowSelection clear the details.
    SelectedContest(remembered ? remembered : rows.empty() ? nullptr : rows.front());
    const int canEnter = contests->GetCanEnterCount();
    CanEnterCountStr = canEnter >= 1 ? std::to_string(canEnter) : "";
    UpdateCollectCount();
    // Switching tabs comes through here each time; the flag keeps a second chain of ticks from
    // starting beside the first.
    if (!_ticking) {
        // The first pass comes in the next frame, the others a second apart.
        _ticking = true;
        Tasks::Delay(std::chrono::milliseconds(0), Weak(this, [this, visit] {
                         if (visit == _visit)
                             Tick();
                         else
                             _ticking = false;
                     }));
    }
    UpdateKeys();
    TriggerContentChanged.Notify();
    // The list says it is empty too; the alert says why and what to do.
    if (tag == MainMenuTag::Vote && noneListed)
        ShowAlert(AlertFactory::CreateContestNoVotingAlert());
    else if (tag == MainMenuTag::Vote && noneDownloaded)
        ShowAlert(AlertFactory::CreateContestDownloadingAlert());
    else if (tag == MainMenuTag::Enter && rows.empty())
        ShowAlert(AlertFactory::CreateNoContestCanEnter());
}

// Builds the event name from the action and the contest's type: "Show" with "sn_daily" gives
// "Show_Daily_Challenge". An unknown type gives an empty name, and the callers then send nothing.
std::string ContestViewModel::AttributionName(std::string_view action, const DB::Contest& contest)
{
    // A group contest goes by its entry's name in every action.
    static const std::pair<std::string_view, std::string_view> Kinds[] = {{"sn_daily", "Daily"},
                                                                          {"sn_boutique", "Boutique"},
                                                                          {"sn_fashion", "Fashion"},
                                                                          {"sn_makeup", "Makeup"},
                                                                          {"sn_client", "Client"}};
    if (contest.ContestType == "sn_multiplex")
        return "Enter_Multiplex_Challenge";
    for (const auto& [type, kind] : Kinds)
        if (contest.ContestType == type)
            return fmt::format("{}_{}_Challenge", action, kind);
    return {};
}

// Updates every row against one reading of the server's time, then schedules itself again.
void ContestViewModel::Tick()
{
    const auto contests = Contests();
    // Outside the main menu the chain ends here and lowers the flag, so the next list built starts
    // a new one.
    if (!contests || _state != State::MainMenu) {
        _ticking = false;
        return;
    }
    const int64_t now = contests->ServerTime();
    for (const auto& row : MainMenuContestList)
        if (_mainTag == MainMenuTag::Vote)
            row->UpdateInVote(now);
        else
            row->UpdateInEnter(now);
    if (_selectedCev) {
        ContestTime = TimeText(*_selectedCev);
        // The button's own timer matters only while the player has an entry in a contest that is
        // still open.
        if (_mainTag == MainMenuTag::Enter && ContestState() == ContestStateIndex::AlreadySubmit)
            UpdateEnterButtonTimerText.Notify();
    }
    const int visit = _visit;
    Tasks::Delay(TickPeriod, Weak(this, [this, visit] {
                     if (visit == _visit)
                         Tick();
                     else
                         _ticking = false;
                 }));
}

void ContestViewModel::SelectedContest(const Row& row)
{
    // The old row is unmarked before the new one is marked, so selecting the same row twice leaves
    // it marked. Null just clears the selection.
    if (_selectedCev)
        _selectedCev->IsSelected = false;
    _selectedCev = row;
    if (row) {
        row->IsSelected = true;
        ShowVoteKeyReward = !row->IsDisableVoteReward;
        const auto& contest = row->Contest();
        if (!contest->IsViewed()) {
            Korrin::Services::UserStatLogger stats;
            ++stats.TotalShowsViewed;
            contest->SetFirstViewGameTime(static_cast<int>(Data()->UserData()->GameTime.Get()));
        }
        // Reports the first selection of each contest in the Enter tab. The row that
        // UpdateMainMenuTag selects by itself counts too, not just one that the player taps.
        if (const auto contests = Contests(); contests && _mainTag == MainMenuTag::Enter) {
            if (const auto selected = contests->ContestSelectedIdList();
                std::ranges::find(selected, contest->ContestId) == selected.end()) {
                if (const auto event = AttributionName("Select", *contest); !event.empty())
                    TenjinService::SendEvent(event, contest->ContestId);
                contests->AddContestSelectedId(contest->ContestId);
                contests->SaveContestSelectedIdList();
            }
        }
    }
    // The details are filled before ContestSelected is raised, so its listeners read those of the
    // new row.
    ShowSelection();
    ContestSelected = true;
}

void ContestViewModel::_getContestRequirements(int selectedContestId)
{
    // The selected row's contest is the service's own, with what it keeps in memory.
    const auto contest = _selectedCev && _selectedCev->Contest()->ContestId == selectedContestId
                             ? _selectedCev->Contest()
                             : Data()->GetContest(selectedContestId);
    // A side effect that other methods build on: ShowTip, ShowVoteTip and the voting code work
    // with `_contest`, which follows the selection through this line.
    _contest = contest;
    ImageKeywords = contest ? contest->ImageKeywords : std::string();
    std::vector<Ptr<ContestRequirementPreviewElementViewModel>> rows;
    const auto game = GameController::Instance();
    // Without a game or a requirement service the list is left empty and HasRequirements becomes
    // false.
    if (const auto judge = game ? game->ContestRequirementService : Ptr<Korrin::Services::ContestRequirementService>{})
        for (const auto& requirement : judge->findRequirementsByContestId(selectedContestId))
            if (requirement)
                rows.push_back(New<ContestRequirementPreviewElementViewModel>(
                    requirement, true,
                    ContestRequirementIcon::For(*requirement, GameServices::CurrentBoutiqueId(), *Data(),
                                                ContestRequirementIcon::Place::ContestList)));
    Collection.Reset(std::move(rows));
    HasRequirements = Collection.Count() > 0;
}

void ContestViewModel::RefreshStatusMessage()
{
    for (const auto& row : Collection)
        row->Update();
}

Ptr<DB::Contest> ContestViewModel::getSelectedContest() const
{
    return _selectedCev ? _selectedCev->Contest() : nullptr;
}

// Combines the row's phase with what the player may do in it; only an open contest depends on the
// player's level and entries.
ContestViewModel::ContestStateIndex ContestViewModel::ContestState() const
{
    if (!_selectedCev)
        return ContestStateIndex::None;
    using RowState = ContestElementViewModel::ContestState;
    const auto& contest = *_selectedCev->Contest();
    switch (_selectedCev->ContestNowState()) {
    case RowState::InProcess: {
        // Tested before the entries: at level 7 a contest that unlocks at 10 reads Locked whether
        // or not the player has joined it.
        if (Data()->UserData()->UserLevel < contest.UnlockLevel)
            return ContestStateIndex::Locked;
        const auto contests = Contests();
        return contests && contests->HasJoinContest(contest.ContestId) ? ContestStateIndex::AlreadySubmit
                                                                       : ContestStateIndex::CanFirstTimeEnter;
    }
    case RowState::Voting: return ContestStateIndex::IsVoting;
    case RowState::Finished: return ContestStateIndex::Finished;
    case RowState::NotStart: return ContestStateIndex::CommingSoon;
    }
    return ContestStateIndex::None;
}

bool ContestViewModel::CanEnterContest() const
{
    const auto state = ContestState();
    // A contest that the player has already entered still counts as one that can be entered.
    return state == ContestStateIndex::CanFirstTimeEnter || state == ContestStateIndex::AlreadySubmit;
}

int ContestViewModel::SelectedContestUnlockLevel() const
{
    return _selectedCev ? _selectedCev->Contest()->UnlockLevel : 0;
}

// Shows the three largest useful units, for a count of zero or more. 90061 seconds gives "1d1h1m"
// and 3725 gives "1h2m5s"; seconds appear only when less than a day is left.
std::string ContestViewModel::RemainingTimeText(int seconds)
{
    const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    return days < 1 ? fmt::format("{}h{}m{}s", seconds / 3600, minutes, seconds % 60)
                    : fmt::format("{}d{}h{}m", days, hours, minutes);
}

std::string ContestViewModel::GetCurrentContestRemainingTime() const
{
    return _selectedCev ? RemainingTimeText(Truncate(_selectedCev->RemainTime.Get())) : "N/A";
}

// Position of the contest in the list, for scrolling. 0 stands both for the first row and for a
// contest that is not listed, so it cannot tell whether one was found.
int ContestViewModel::GetIndex(int contestId) const
{
    for (int i = 0; i < MainMenuContestList.Count(); ++i)
        if (MainMenuContestList[i]->Contest()->ContestId == contestId)
            return i;
    return 0;
}

// ShowSelection calls this when a row is selected and Tick renews it afterwards, so the text does
// not have to wait for the next tick.
std::string ContestViewModel::TimeText(const ContestElementViewModel& row)
{
    const std::string left = Converters::ContestVoteTimerText.Convert(row.RemainTime.Get(), 3).ToString();
    switch (row.ContestNowState()) {
    case ContestElementViewModel::ContestState::InProcess: return "Entries close in " + left;
    case ContestElementViewModel::ContestState::Voting: return "Voting ends in " + left;
    case ContestElementViewModel::ContestState::NotStart: return "Coming soon";
    case ContestElementViewModel::ContestState::Finished: return "Finished";
    }
    return {};
}

void ContestViewModel::ShowSelection()
{
    // The local copy keeps the row alive and the same throughout, even if something that listens
    // to these properties changes the selection.
    const auto row = _selectedCev;
    HasSelection = row != nullptr;
    if (!row) {
        ContestTitle = "";
        ContestDetail = "";
        ContestKind = "";
        ContestTime = "";
        MoodboardTextureName = "";
        Collection.Clear();
        HasRequirements = false;
        RewardBgTextureName = "";
        MainMenuRewardGreatTextureName = "";
        ActionText = "";
        CanAct = false;
        return;
    }
    const auto& contest = *row->Contest();
    ContestTitle = contest.Title;
    ContestDetail = contest.Detail;
    ContestKind = ContestElementViewModel::KindName(contest) + " contest";
    ContestTime = TimeText(*row);
    MoodboardTextureName = contest.MoodboardPath();
    ReqKey = contest.ReqKey;

    // Fills the requirement rows and also makes this contest the current `_contest`.
    _getContestRequirements(contest.ContestId);

    // The award item's picture shows once the item is on the device; the table shows its placeholder meanwhile.
    RewardBgTextureName = contest.RewardItemBg.empty() ? std::string() : contest.RewardItemBgPath();
    // The reward value is looked up as an item only when the reward's type says it is one; other
    // rewards leave the picture name empty.
    const auto item = contest.RewardGreatType == "item" ? Data()->GetItem(contest.RewardGreatValue) : nullptr;
    const auto bundles = GameServices::Bundles();
    MainMenuRewardGreatTextureName = item && bundles && bundles->IsItemExist(item) ? item->Thumbnail() : std::string();

    // Entering has its own buttons (the view reads `ContestState`); the other tabs have one action, which in the Vote
    // tab waits for the contest's voting.
    CanAct = _mainTag == MainMenuTag::Vote ? CanVote() : _mainTag == MainMenuTag::Result;
    ActionText = _mainTag == MainMenuTag::Vote ? "Vote" : row->CanCollect() ? "See result" : "Result";
}

void ContestViewModel::ToggleRequirementPreview()
{
    if (showRequirementPreviewPan) {
        showRequirementPreviewPan = false;
        return;
    }
    // The panel opens before the event is logged, so a failure there cannot keep it shut. Closing
    // it is not logged.
    showRequirementPreviewPan = true;
    try {
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent("View_i_button", ContestTitle);
    } catch (const std::exception& error) {
        // What the analytics cannot record changes nothing for the player.
        Log::Exception(error);
    }
}

void ContestViewModel::ShowVoteTip()
{
    // Once for a contest: a timed tip that cannot be closed before it has been read.
    if (_contest && _contest->CanShowVoteTip())
        ShowViewModel<ContestTipViewModel>(
            {.Title = _contest->Title, .TipImagePath = _contest->TipImagePath(), .Duration = 3});
}

void ContestViewModel::ShowTip()
{
    if (!_contest)
        return;
    ShowViewModel<ContestTipViewModel>({.Title = _contest->Title, .TipImagePath = _contest->TipImagePath()});
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent("View_Enter_webview", _contest->Title);
}

void ContestViewModel::Act()
{
    // Carries out the single action of the Vote or Result tab. In the Enter tab CanAct is false,
    // so the call ends at the test below.
    const auto row = _selectedCev;
    if (!row || !CanAct)
        return;
    _contest = row->Contest();
    switch (_mainTag) {
    case MainMenuTag::Enter: break;
    case MainMenuTag::Vote: BeginVoteCommand.Execute(); break;
    case MainMenuTag::Result: ChangeState(State::Result); break;
    }
}

// Swaps a texture held by a property and destroys the old one, so the property owns what it holds
// and the caller must not destroy it as well.
void ContestViewModel::Replace(Property<Handle<Texture2D>>& property, Handle<Texture2D> texture)
{
    const auto old = property.Get();
    // The new texture goes in before the old one is destroyed, so the property does not point at a
    // destroyed texture. Passing the texture it already holds destroys nothing.
    property = texture;
    if (old && old != texture)
        Destroy(old);
}
