#include "features/contests/ContestViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/settings/AlertFactory.h"
#include "foundation/preferences/Preferences.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/threading/Tasks.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "ui/mainmenu/StateService.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using Korrin::Services::StateService;
using State = ContestViewModel::ContestViewState;

namespace {

constexpr std::chrono::milliseconds TickPeriod{1000};

}

std::string ContestViewModel::RewardName(const std::string& type, int value)
{
    if (type == "coin")
        return fmt::format("{} coins", value);
    if (type == "gem")
        return fmt::format("{} gems", value);
    if (type == "item")
        return "an item";
    return {};
}

ContestViewModel::ContestViewModel(Ptr<::UserDataService> userDataService,
                                   Ptr<Korrin::Services::ContestService> contestService)
    : _userDataService(std::move(userDataService)), _contestService(std::move(contestService))
{
}

Ptr<ContestService> ContestViewModel::Contests() const
{
    return _contestService ? _contestService : GameServices::Contests();
}

Ptr<::UserDataService> ContestViewModel::Data() const
{
    return _userDataService ? _userDataService : UserDataService::Instance();
}

void ContestViewModel::Dispose()
{
    ++_visit;
    DropSnapshot();
    BaseNetworkViewModel::Dispose();
}

// Visits

void ContestViewModel::OnEnter(int contestId, bool isSnapshot)
{
    ++_visit;
    _directGoToSnapshot = isSnapshot;
    // A visit opens on the contests to vote on, unless it was asked for a contest to enter.
    _mainTag = MainMenuTag::Vote;
    SelectedContest(nullptr);
    ChangeState(State::Loading);
    const auto contests = Contests();
    if (!contests) {
        ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), [] { StateService::Instance()->GoToNormalState(); });
        return;
    }
    const int visit = _visit;
    contests->InitUpdate(Weak(this, [this, visit, contestId](bool success, int code) {
        if (visit != _visit)
            return;
        if (!success) {
            Log::Info("Contest update failed: {}", code);
            ChangeState(State::None);
            const auto toNormal = [] { StateService::Instance()->GoToNormalState(); };
            ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), toNormal, toNormal);
            return;
        }
        _shortCutContestId = contestId;
        ChangeState(State::MainMenu);
        if (const auto service = Contests())
            service->IsContestServiceReady = true;
    }));
}

void ContestViewModel::OnLeave()
{
    ++_visit;
    ChangeState(State::None);
    ShowStatusBar(false);
    SelectedContest(nullptr);
    MainMenuContestList.Clear();
    _ticking = false;
}

void ContestViewModel::Back()
{
    StateService::Instance()->GoToNormalState();
}

void ContestViewModel::CancelLoading()
{
    ++_visit;
    StateService::Instance()->GoToNormalState();
}

// The state machine

void ContestViewModel::ChangeState(ContestViewState state)
{
    switch (_state) {
    case State::SnapshotBoutique: OnLeaveSnapshotBoutique(); break;
    case State::Result: OnLeaveResult(); break;
    case State::Vote: OnLeaveVote(); break;
    default: break;
    }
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
}

// Main menu

void ContestViewModel::ShowStatusBar(bool open)
{
    const auto game = GameController::Instance();
    const auto bar = game ? game->StatusBarViewModel : nullptr;
    if (!bar)
        return;
    using BarType = StatusBarViewModel::StatusBarType;
    if (open) {
        // A popup that the bar opens closes the screen first; one hook, however often the main menu is entered.
        if (!_openPopup)
            _openPopup = bar->OnOpenPopup.Subscribe(this, [this] { Back(); });
        bar->SetStatus(BarType::White);
    } else {
        _openPopup.Reset();
        bar->SetStatus(BarType::Normal);
    }
}

void ContestViewModel::OnEnterMainMenu()
{
    ShowStatusBar(true);
    if (_shortCutContestId >= 1) {
        const int id = std::exchange(_shortCutContestId, 0);
        UpdateMainMenuTag(MainMenuTag::Enter);
        for (const auto& row : MainMenuContestList)
            if (row->Contest->ContestId == id) {
                SelectedContest(row);
                break;
            }
        if (std::exchange(_directGoToSnapshot, false) && _selectedCev && _selectedCev->Contest->IsBoutiqueContest()) {
            _contest = _selectedCev->Contest;
            ChangeState(State::SnapshotBoutique);
        }
        return;
    }
    _directGoToSnapshot = false;
    // Back from voting or a result, the player stays in the tab they were in.
    UpdateMainMenuTag(_mainTag);
}

void ContestViewModel::UpdateMainMenuTag(MainMenuTag tag)
{
    const auto contests = Contests();
    if (!contests)
        return;
    _mainTag = tag;
    MainTagIndex = static_cast<int>(tag);
    const int rememberedId = _selectedCev ? _selectedCev->Contest->ContestId : 0;
    const int now = contests->ServerTime();
    const int level = Data()->UserData()->UserLevel;

    ContestService::Contests list;
    if (tag == MainMenuTag::Vote) {
        list = contests->GetVoteList();
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->AverageVotedCount < b->AverageVotedCount; });
    } else if (tag == MainMenuTag::Enter) {
        list = contests->GetEnterList(0);
        std::stable_sort(list.begin(), list.end(), [level](const auto& a, const auto& b) {
            const auto key = [level](const DB::Contest& c) {
                return std::tuple(!c.IsDailyContest(), level < c.UnlockLevel, c.EndTimestamp);
            };
            return key(*a) < key(*b);
        });
    } else {
        list = contests->JoinedFinishContest();
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->EndTimestamp > b->EndTimestamp; });
    }

    std::vector<Row> rows;
    Row remembered;
    const int visit = _visit;
    for (const auto& contest : list) {
        const auto row = New<ContestElementViewModel>(contest, Weak(this, [this, visit](const Row& selected) {
                                                          if (visit == _visit)
                                                              SelectedContest(selected);
                                                      }));
        row->CurrentTab = tag;
        row->CanEnter = level >= contest->UnlockLevel;
        row->HasEntered = contests->HasJoinContest(contest->ContestId);
        if (tag == MainMenuTag::Result) {
            const auto entry = contests->GetUserContest(contest->ContestId);
            row->HasReward = entry && entry->Rewarded == 0;
        }
        row->UpdateInEnter(now);
        if (contest->ContestId == rememberedId)
            remembered = row;
        rows.push_back(row);
        if (const auto shown = contests->ContestShowedIdList();
            tag == MainMenuTag::Enter && std::ranges::find(shown, contest->ContestId) == shown.end()) {
            contests->AddContestShowedId(contest->ContestId);
            contests->SaveContestShowedIdList();
        }
    }
    SelectedContest(nullptr);
    MainMenuContestList.Reset(rows);
    IsListEmpty = rows.empty();
    EmptyText = tag == MainMenuTag::Vote    ? "No contest is voting right now. Please try later."
                : tag == MainMenuTag::Enter ? "No contest is open right now. Please try later."
                                            : "Contests that you entered show here once they have finished.";
    SelectedContest(remembered ? remembered : rows.empty() ? nullptr : rows.front());
    const int canEnter = contests->GetCanEnterCount();
    CanEnterCountStr = canEnter >= 1 ? std::to_string(canEnter) : "";
    UpdateCollectCount();
    UpdateKeys();
    if (!_ticking) {
        _ticking = true;
        Tasks::Delay(TickPeriod, Weak(this, [this, visit] {
                         if (visit == _visit)
                             Tick();
                         else
                             _ticking = false;
                     }));
    }
}

void ContestViewModel::Tick()
{
    const auto contests = Contests();
    if (!contests || _state == State::None) {
        _ticking = false;
        return;
    }
    const int now = contests->ServerTime();
    for (const auto& row : MainMenuContestList)
        row->UpdateInEnter(now);
    if (_selectedCev)
        ContestTime = _selectedCev->TimeText;
    const int visit = _visit;
    Tasks::Delay(TickPeriod, Weak(this, [this, visit] {
                     if (visit == _visit)
                         Tick();
                     else
                         _ticking = false;
                 }));
}

void ContestViewModel::UpdateKeys()
{
    const auto user = Data()->UserData();
    KeyRemain = fmt::format("{}/{}", user->UserKey.Get(), user->UserMaxKey.Get());
}

void ContestViewModel::SelectedContest(const Row& row)
{
    if (_selectedCev)
        _selectedCev->IsSelected = false;
    _selectedCev = row;
    if (row)
        row->IsSelected = true;
    ShowSelection();
}

void ContestViewModel::_getContestRequirements(int selectedContestId)
{
    const auto contest = Data()->GetContest(selectedContestId);
    ImageKeywords = contest ? contest->ImageKeywords : std::string();
    std::vector<Ptr<ContestRequirementPreviewElementViewModel>> rows;
    const auto game = GameController::Instance();
    if (const auto judge = game ? game->ContestRequirementService : Ptr<Korrin::Services::ContestRequirementService>{})
        for (const auto& requirement : judge->findRequirementsByContestId(selectedContestId))
            if (requirement)
                rows.push_back(New<ContestRequirementPreviewElementViewModel>(
                    requirement, true,
                    ContestRequirementIcon::For(*requirement, GameServices::CurrentBoutiqueId(), *Data(), true)));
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
    return _selectedCev ? _selectedCev->Contest : nullptr;
}

void ContestViewModel::ShowSelection()
{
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
        RewardText = "";
        ActionText = "";
        CanAct = false;
        ShowKeyCost = false;
        return;
    }
    const auto& contest = *row->Contest;
    ContestTitle = contest.Title;
    ContestDetail =
        _mainTag == MainMenuTag::Vote && !contest.VoteDescription.empty() ? contest.VoteDescription : contest.Detail;
    ContestKind = ContestElementViewModel::KindName(contest) + " contest";
    ContestTime = row->TimeText;
    MoodboardTextureName = contest.MoodboardPath();
    ReqKey = contest.ReqKey;

    _getContestRequirements(contest.ContestId);

    std::vector<std::string> rewards;
    for (const auto& reward : {RewardName(contest.RewardParticipantType, ParticipantReward(contest)),
                               RewardName(contest.RewardGoodType, contest.RewardGoodValue),
                               RewardName(contest.RewardGreatType, contest.RewardGreatValue)})
        if (!reward.empty() && std::ranges::find(rewards, reward) == rewards.end())
            rewards.push_back(reward);
    RewardText = rewards.empty() ? "" : fmt::format("Win {}", fmt::join(rewards, ", "));

    switch (_mainTag) {
    case MainMenuTag::Enter: {
        const bool open = row->State() == ContestElementViewModel::ContestState::InProcess;
        ShowKeyCost = open && row->CanEnter && !row->HasEntered;
        CanAct = open && row->CanEnter && !row->HasEntered;
        ActionText = !row->CanEnter                ? fmt::format("Unlocks at level {}", contest.UnlockLevel)
                     : row->HasEntered             ? "Entered"
                     : !open                       ? "Not open"
                     : contest.IsBoutiqueContest() ? "Enter boutique"
                                                   : "Dress up";
        break;
    }
    case MainMenuTag::Vote:
        ShowKeyCost = false;
        CanAct = true;
        ActionText = "Vote";
        break;
    case MainMenuTag::Result:
        ShowKeyCost = false;
        CanAct = true;
        ActionText = row->HasReward ? "See result" : "Result";
        break;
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
    if (const auto contest = getSelectedContest())
        ShowViewModel<ContestTipViewModel>({.Title = contest->Title, .TipImagePath = contest->TipImagePath()});
}

int ContestViewModel::ParticipantReward(const DB::Contest& contest) const
{
    // Coins for taking part grow with the player's level, as the service pays them.
    const auto contests = Contests();
    return contest.RewardParticipantType == "coin" && contests
               ? contests->GetParticipantRewardBasedOnLevel(contest.RewardParticipantValue)
               : contest.RewardParticipantValue;
}

void ContestViewModel::Act()
{
    const auto row = _selectedCev;
    if (!row || !CanAct)
        return;
    _contest = row->Contest;
    switch (_mainTag) {
    case MainMenuTag::Enter:
        if (Data()->UserData()->UserKey < _contest->ReqKey) {
            ShowAlert(AlertFactory::CreateContestKeyNotEnoughAlert());
            return;
        }
        // The requirements are judged for the contest's own character, or the player's.
        if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
            game->ContestRequirementService->SetActiveContest(
                _contest->ContestId, _contest->RequireCharacterId >= 1 ? _contest->RequireCharacterId : 1);
        if (_contest->IsBoutiqueContest())
            ChangeState(State::SnapshotBoutique);
        else
            StateService::Instance()->GoToDressUpContestState(nullptr, _contest->ContestId,
                                                              _contest->CanShowEnterTip());
        break;
    case MainMenuTag::Vote: BeginVoteCommand.Execute(); break;
    case MainMenuTag::Result: ChangeState(State::Result); break;
    }
}

void ContestViewModel::Replace(Property<Handle<Texture2D>>& property, Handle<Texture2D> texture)
{
    const auto old = property.Get();
    property = texture;
    if (old && old != texture)
        Destroy(old);
}
