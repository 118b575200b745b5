#include "features/contests/ContestViewModel.h"

#include "features/clubs/profile/ProfilePanelViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserContest.h"
#include "data/user/UserData.h"
#include "engine/render/Camera.h"
#include "features/build/DecorateViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/contests/WinnerItemsPanelViewModel.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/RewardData.h"
#include "features/settings/AlertFactory.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "ui/mainmenu/StateService.h"
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

#include <algorithm>
#include <fmt/format.h>

using Korrin::Services::ContestService;
using Korrin::Services::StateService;
using Vessa::Threading::UIThreadDispatcher;
using State = ContestViewModel::ContestViewState;

namespace {

constexpr std::chrono::milliseconds TickPeriod{1000};
/// The server's answer to a vote when the player has used up the votes of the contest.
constexpr int VotesUsedUpCode = 2;

std::string RewardName(const std::string& type, int value)
{
    if (type == "coin")
        return fmt::format("{} coins", value);
    if (type == "gem")
        return fmt::format("{} gems", value);
    if (type == "item")
        return "an item";
    return {};
}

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
    Replace(VoteTexture1);
    Replace(VoteTexture2);
    Replace(EntryTexture);
    Replace(WinnerTexture);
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
    const int uncollected = contests->GetUncollectedConestCount();
    CollectCountStr = uncollected >= 1 ? std::to_string(uncollected) : "";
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
    case MainMenuTag::Vote: ChangeState(State::Vote); break;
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

// Voting

void ContestViewModel::OnEnterVote()
{
    const auto& contest = *_contest;
    VoteTitle = contest.Title;
    VoteDescription = contest.VoteDescription.empty() ? contest.Detail : contest.VoteDescription;
    IsPortraitVote = ContestElementViewModel::IsPortraitKind(*_contest);
    IsFinalRound = contest.FinalRoundStarted;
    _isFirstVote = true;
    _sessionTipShown = false;
    _votedCount = 0;
    _needRefresh = false;
    ShowVoteReward = false;
    ShowVoteProgress();
    LoadPair();
}

void ContestViewModel::OnLeaveVote()
{
    Replace(VoteTexture1);
    Replace(VoteTexture2);
    ShowScores = false;
    VotedSide = 0;
    _voteBusy = false;
}

int ContestViewModel::MaxVotedCount() const
{
    return std::max(0, _contest ? _contest->MaxVotingPerPlayer : 0);
}

void ContestViewModel::ShowVoteProgress()
{
    const int most = MaxVotedCount();
    VoteProgress = most > 0 ? std::clamp(static_cast<float>(_votedCount) / static_cast<float>(most), 0.0f, 1.0f) : 1;
    VoteProgressText = fmt::format("Votes {}/{}", std::min(_votedCount, most), most);
}

void ContestViewModel::CountVote(bool contestIsFinish)
{
    ++_votedCount;
    _needRefresh = _needRefresh || contestIsFinish;
    ShowVoteProgress();
}

void ContestViewModel::NextVote()
{
    if (_state != State::Vote || ShowVoteReward)
        return;
    if (_votedCount < MaxVotedCount())
        LoadPair();
    else
        GetFinalVotingReward();
}

int ContestViewModel::GetVotingRewardCoins(const DB::Contest& contest) const
{
    const auto level = Data()->CurrentLevelConfig();
    const int base = level ? level->BaseVoteCash : 0;
    const auto key = fmt::format("contest_{}_voted_count", contest.ContestId);
    const int sessions = TryParseInt(Data()->GetSavedSetting(key, key)).value_or(0);
    const std::int64_t divisor = sessions >= 31 ? std::numeric_limits<int>::max() : std::int64_t{1} << sessions;
    return std::max(1, static_cast<int>(base / divisor));
}

void ContestViewModel::GetFinalVotingReward()
{
    const auto& contest = *_contest;
    const int coins = GetVotingRewardCoins(contest);
    const auto data = Data();
    // The session's count, which halves the next one's coins, and the reward reach the save together.
    const bool stored = SeasonPass::StoreClaim(
        [&] {
            const auto key = fmt::format("contest_{}_voted_count", contest.ContestId);
            data->SetSavedSetting(key, key,
                                  std::to_string(TryParseInt(data->GetSavedSetting(key, key)).value_or(0) + 1));
            if (contest.RewardKey > 0)
                data->EarnKey(contest.RewardKey, TransactionPlace::CONTEST_VOTE);
            data->EarnCoin(coins, TransactionPlace::CONTEST_VOTE);
        },
        {});
    if (!stored)
        return;
    VoteRewardKeys = contest.RewardKey;
    VoteRewardCoins = coins;
    IsPairLoading = false;
    ShowVoteReward = true;
}

void ContestViewModel::CloseVoteReward()
{
    ShowVoteReward = false;
    if (std::exchange(_needRefresh, false))
        return OnEnter(0, false);
    ChangeState(State::MainMenu);
}

void ContestViewModel::LoadPair()
{
    const auto contests = Contests();
    if (!contests)
        return;
    ShowScores = false;
    VotedSide = 0;
    IsPairLoading = true;
    _voteBusy = true;
    const int visit = _visit;
    const auto contest = _contest;
    contests->GetVotingList(contest,
                            Weak(this,
                                 [this, visit](int recordId1, Bytes bytes1, int recordId2, Bytes bytes2) {
                                     if (visit != _visit || _state != State::Vote)
                                         return;
                                     const auto decode = [](const Bytes& bytes) {
                                         auto texture = NewThing<Texture2D>(2, 2);
                                         if (!texture->LoadImage(bytes)) {
                                             Destroy(texture);
                                             return Handle<Texture2D>{};
                                         }
                                         return texture;
                                     };
                                     _recordId1 = recordId1;
                                     _recordId2 = recordId2;
                                     Replace(VoteTexture1, decode(bytes1));
                                     Replace(VoteTexture2, decode(bytes2));
                                     IsPairLoading = false;
                                     _voteBusy = false;
                                     // The first pair of a session reminds the player of the contest's theme.
                                     if (!std::exchange(_sessionTipShown, true))
                                         ShowContestTipCommand.Execute();
                                 }),
                            Weak(this,
                                 [this, visit](int code) {
                                     if (visit != _visit || _state != State::Vote)
                                         return;
                                     IsPairLoading = false;
                                     if (code == VotesUsedUpCode)
                                         return VotesUsedUp();
                                     ShowAlert(AlertFactory::CreateContestVoteNotReadyAlert());
                                     ChangeState(State::MainMenu);
                                 }),
                            Weak(this,
                                 [this, visit](bool finalRound) {
                                     if (visit == _visit)
                                         IsFinalRound = finalRound;
                                 }),
                            false, false);
}

void ContestViewModel::VotesUsedUp()
{
    ShowAlert(AlertFactory::CreateContestVoteCompletedAlert());
    // The votes of this session still earn their reward; a session that had none goes back.
    if (_votedCount > 0)
        GetFinalVotingReward();
    else
        ChangeState(State::MainMenu);
}

void ContestViewModel::DoVote(int side)
{
    const auto contests = Contests();
    if (!contests || _voteBusy || !VoteTexture1.Get() || !VoteTexture2.Get())
        return;
    _voteBusy = true;
    const int winner = side == 1 ? _recordId1 : _recordId2;
    const int loser = side == 1 ? _recordId2 : _recordId1;
    const int visit = _visit;
    const bool first = std::exchange(_isFirstVote, false);
    contests->Vote(_contest, winner, loser,
                   Weak(this,
                        [this, visit, winner](const Json& won, const Json& lost, bool voteFinished) {
                            if (visit != _visit || _state != State::Vote)
                                return;
                            using Korrin::WebService::ContestSystemWebService;
                            const auto number = [](const Json& record, const char* name) {
                                return record.IsTable() ? ContestSystemWebService::IntOf(record[name]) : 0;
                            };
                            const int base = _contest->BasePercent;
                            const auto text = [&](const Json& record) {
                                if (IsFinalRound)
                                    return fmt::format("Rank # {}", number(record, "rank"));
                                return fmt::format("Score {}%",
                                                   base + (100 - number(record, "ratio")) * (100 - base) / 100);
                            };
                            const bool firstWon = number(won, "record_id") == _recordId1 ||
                                                  (number(won, "record_id") == 0 && winner == _recordId1);
                            Score1Text = text(firstWon ? won : lost);
                            Score2Text = text(firstWon ? lost : won);
                            VotedSide = firstWon ? 1 : 2;
                            ShowScores = true;
                            CountVote(voteFinished);
                        }),
                   Weak(this,
                        [this, visit](int code) {
                            if (visit != _visit || _state != State::Vote)
                                return;
                            _voteBusy = false;
                            if (code == VotesUsedUpCode)
                                return VotesUsedUp();
                            ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                        }),
                   false, first);
}

void ContestViewModel::Skip()
{
    const auto contests = Contests();
    if (!contests || _voteBusy)
        return;
    _voteBusy = true;
    const int visit = _visit;
    const bool first = std::exchange(_isFirstVote, false);
    contests->SkipVote(_contest, _recordId1, _recordId2,
                       Weak(this,
                            [this, visit](int, int, int, bool voteFinished) {
                                if (visit != _visit || _state != State::Vote)
                                    return;
                                CountVote(voteFinished);
                                NextVote();
                            }),
                       Weak(this,
                            [this, visit](int code) {
                                if (visit != _visit || _state != State::Vote)
                                    return;
                                _voteBusy = false;
                                if (code == VotesUsedUpCode)
                                    return VotesUsedUp();
                                ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                            }),
                       false, first);
}

// Results

void ContestViewModel::OnEnterResult()
{
    ResultTitle = _contest->Title;
    IsPortraitResult = ContestElementViewModel::IsPortraitKind(*_contest);
    ResultRankText = "";
    ResultScoreText = "";
    ResultRewardText = "";
    CanCollect = false;
    IsCollected = false;
    TopTenList.Clear();
    IsPairLoading = true;
    const auto contests = Contests();
    if (!contests)
        return;
    const int visit = _visit;
    contests->UpdateContestAndTopTen(_contest, Weak(this, [this, visit](bool success, int) {
                                         if (visit != _visit || _state != State::Result)
                                             return;
                                         IsPairLoading = false;
                                         if (!success) {
                                             ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                                             return ChangeState(State::MainMenu);
                                         }
                                         ShowResult();
                                     }));
}

void ContestViewModel::OnLeaveResult()
{
    Replace(EntryTexture);
    Replace(WinnerTexture);
    TopTenList.Clear();
}

void ContestViewModel::ShowResult()
{
    const auto contests = Contests();
    const auto& contest = *_contest;
    const auto entry = contests->GetUserContest(contest.ContestId);
    if (!entry) {
        ShowAlert(AlertFactory::CreateContestResultNotJoinedAlert());
        return ChangeState(State::MainMenu);
    }
    const bool ranked = ContestService::IsRanked(*entry);
    const int score = ContestService::GetScore(entry->Ranking, entry->TotalUser, contest.BasePercent);
    ResultRankText = ranked ? fmt::format("Rank {} of {}", entry->Ranking.Get(), entry->TotalUser.Get()) : "Unranked";
    ResultScoreText = fmt::format("Score {}", score);
    // Each tier reached pays on top of those below it, as the service pays them: the participation prize, the gems
    // of a top rank or else the good prize, and the award item.
    std::vector<std::string> rewards;
    const auto add = [&](std::string reward) {
        if (!reward.empty())
            rewards.push_back(std::move(reward));
    };
    if (score >= contest.ParticipantResultPercent)
        add(RewardName(contest.RewardParticipantType, ParticipantReward(contest)));
    const int ranking = entry->Ranking;
    // -1 below the top ranks, where the good prize may be had instead.
    const int rankGems = !ranked                           ? 0
                         : ranking <= contest.TopHighValue ? contest.TopHighGems
                         : ranking <= contest.TopMidValue  ? contest.TopMidGems
                         : ranking <= contest.TopLowValue  ? contest.TopLowGems
                                                           : -1;
    if (rankGems > 0)
        add(RewardName("gem", rankGems));
    else if (rankGems != 0 && score >= contest.GoodResultPercent)
        add(RewardName(contest.RewardGoodType, contest.RewardGoodValue));
    if (ranked && score >= contest.GreatResultPercent)
        add(RewardName(contest.RewardGreatType, contest.RewardGreatValue));
    ResultRewardText =
        rewards.empty() ? "Thank you for taking part" : fmt::format("Your reward: {}", fmt::join(rewards, ", "));
    CanCollect = entry->Rewarded == 0;
    IsCollected = entry->Rewarded != 0;

    const auto names = contests->TopTenUserNames(contest.ContestId);
    const auto top = contests->GetTopTenList(_contest);
    std::vector<Ptr<ContestTopTenElementViewModel>> rows;
    for (const auto& data : top) {
        const auto row = New<ContestTopTenElementViewModel>();
        row->RankText = fmt::format("#{}", data.Rank);
        row->ScoreText = fmt::format("{}", data.Score);
        const auto meta = contests->ResolveMeta(data.Meta);
        const auto name = names.find(meta.UserId);
        row->NameText = name != names.end() ? name->second : "A stylist";
        row->IsPlayer = data.RecordId == entry->ServerRecordId;
        row->UserId = meta.UserId;
        if (!row->IsPlayer && !meta.UserId.empty())
            row->ShowProfileCommand =
                Command(row.get(), [userId = meta.UserId] { ProfilePanelViewModel::ShowOtherPlayer(userId); });
        rows.push_back(row);
    }
    TopTenList.Reset(rows);
    HasWinnerItems = !top.empty() && !top.front().Meta.empty();
    if (!entry->SubmittedPath.Get().empty())
        LoadResultPicture(entry->SubmittedPath, false);
    if (!top.empty() && !top.front().ImagePath.empty())
        LoadResultPicture(top.front().ImagePath, true);
}

void ContestViewModel::LoadResultPicture(const std::string& path, bool isWinner)
{
    const int visit = _visit;
    UIThreadDispatcher::Instance()->ExecuteOnMainThread(ContestService::LoadImageAsyncEnumerator(
        0, path, Weak(this, [this, visit, isWinner](int, bool ok, Bytes bytes) {
            if (visit != _visit || _state != State::Result || !ok)
                return;
            auto texture = NewThing<Texture2D>(2, 2);
            if (!texture->LoadImage(bytes)) {
                Destroy(texture);
                return;
            }
            Replace(isWinner ? WinnerTexture : EntryTexture, texture);
        })));
}

void ContestViewModel::Collect()
{
    const auto contests = Contests();
    if (!contests || !CanCollect)
        return;
    CanCollect = false;
    const auto contest = _contest;
    const int visit = _visit;
    // The reward is the service's to pay whether or not the screen is still open.
    contests->GetReward(contest, Weak(this, [this, visit, contest](bool success, int) {
                            if (visit != _visit || _state != State::Result)
                                return;
                            if (!success) {
                                CanCollect = true;
                                ShowAlert(AlertFactory::CreateContestServerExpectionAlert());
                                return;
                            }
                            IsCollected = true;
                            auto& queue = Contests()->ContestResultPopupDataQueue;
                            std::erase_if(queue, [&](const auto& data) {
                                return data && data->Contest && data->Contest->ContestId == contest->ContestId;
                            });
                            AnnounceReward(contest);
                        }));
}

void ContestViewModel::ShowWinnerItems()
{
    const auto contests = Contests();
    const auto top =
        contests && _contest ? contests->GetTopTenList(_contest) : std::vector<ContestService::TopTenData>{};
    if (top.empty())
        return;
    const auto look = contests->ResolveMeta(top.front().Meta);
    std::vector<std::string> ids;
    for (const auto& item : look.Items)
        if (item)
            ids.push_back(std::to_string(item->ItemId));
    ShowViewModel<WinnerItemsPanelViewModel>({.WinnerItemIdList = fmt::format("{}", fmt::join(ids, ",")),
                                              .PoseId = look.PoseId,
                                              .ExpressionId = look.ExpressionId,
                                              .Rank = fmt::format("Rank {}", top.front().Rank)});
}

void ContestViewModel::AnnounceReward(const Ptr<DB::Contest>& contest)
{
    const auto contests = Contests();
    const auto entry = contests ? contests->GetUserContest(contest->ContestId) : nullptr;
    const int score = entry ? ContestService::GetScore(entry->Ranking, entry->TotalUser, contest->BasePercent) : 0;
    const bool great = score >= contest->GreatResultPercent;
    const auto stats = Data()->UserStatLogger();
    std::string message;
    if (great) {
        message = "Congratulations on an excellent result! You won the award item, cash and gem prizes!";
        stats->TotalShowGreat += 1;
    } else if (score >= contest->GoodResultPercent) {
        message = "Congratulations on a great result! You won the gem and cash prizes!";
        stats->TotalShowGood += 1;
    } else if (score >= contest->ParticipantResultPercent) {
        message = "Well done on a good effort! You won the cash participation prize!";
    } else {
        message = "Nice effort in this challenge. Keep going!";
    }
    stats->TotalShowsCollected += 1;
    CollectCountStr = contests && contests->GetUncollectedConestCount() >= 1
                          ? std::to_string(contests->GetUncollectedConestCount())
                          : "";
    ShowAlert(AlertFactory::Create("Reward!", message, false, "Okay"), Weak(this, [this, contest, great] {
                  const auto game = GameController::Instance();
                  if (game && game->SoundService)
                      game->SoundService->PlaySoundEffect("CollectMoney");
                  const auto backForQuests = Weak(this, [this] {
                      if (const auto quests = GameServices::Quests(); quests && quests->HaveFinishedQuest())
                          Back();
                  });
                  // Award items are of the type "item": a great result unlocks the award item with its popup.
                  if (great && contest->RewardGreatType == "item" && game) {
                      ShowingUnlockDressupItemPopup = true;
                      game->ShowUnlockDressupItemPopup(New<DB::ContestRewardItem>(contest->ContestId,
                                                                                  contest->RewardGreatValue,
                                                                                  contest->RewardItemName, true),
                                                       Weak(this, [this, backForQuests] {
                                                           ShowingUnlockDressupItemPopup = false;
                                                           backForQuests();
                                                       }));
                      return;
                  }
                  backForQuests();
              }));
}

// Boutique snapshot

void ContestViewModel::OnEnterSnapshotBoutique()
{
    DropSnapshot();
    SnapshotMessage = "Snapshot first";
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = true;
    if (const auto game = GameController::Instance();
        const auto characters = game ? game->CharacterService : Ptr<Korrin::Services::CharacterService>{})
        characters->ShowCharacters(false);
}

void ContestViewModel::OnLeaveSnapshotBoutique()
{
    DropSnapshot();
    if (const auto contests = Contests())
        contests->IsSnapshotBoutique = false;
    if (const auto game = GameController::Instance();
        const auto characters = game ? game->CharacterService : Ptr<Korrin::Services::CharacterService>{})
        characters->HideCharacters();
}

void ContestViewModel::DropSnapshot()
{
    Replace(SnapshotTex);
    _isCapturing = false;
    IsSubmitting = false;
}

void ContestViewModel::Snap()
{
    const auto game = GameController::Instance();
    const auto capturer = game ? game->ScreenCapturer : Handle<Vessa::ScreenCapturer>{};
    if (!capturer || _isCapturing)
        return;
    _isCapturing = true;
    const auto camera = capturer->GetComponent<Camera>();
    const auto clearFlags = camera->ClearFlags;
    const auto background = camera->BackgroundColor;
    const auto restore = Vessa::ScreenCapturer::HideAllOtherCameras(camera);
    // The boutique keeps its own backdrop in the picture: a cleared one shows as a dark band above the walls.
    camera->ClearFlags = clearFlags;
    camera->BackgroundColor = background;
    const int visit = _visit;
    capturer->CaptureScreen(DecorateViewModel::BoutiqueSnapshotRect(),
                            Weak(this,
                                 [this, restore, visit](Handle<Texture2D> texture) {
                                     restore();
                                     if (visit != _visit || _state != State::SnapshotBoutique) {
                                         Destroy(texture);
                                         return;
                                     }
                                     _isCapturing = false;
                                     Replace(SnapshotTex, texture);
                                     SnapshotMessage = "";
                                 }),
                            Weak(this, [this, restore, visit] {
                                restore();
                                if (visit != _visit)
                                    return;
                                _isCapturing = false;
                                Replace(SnapshotTex);
                                SnapshotMessage = "Snapshot first";
                            }));
}

void ContestViewModel::SnapCancel()
{
    if (_isCapturing)
        return;
    Replace(SnapshotTex);
    SnapshotMessage = "Snapshot first";
}

void ContestViewModel::Submit()
{
    const auto contests = Contests();
    const auto picture = SnapshotTex.Get();
    if (!contests || IsSubmitting)
        return;
    // No picture, a failed one, or one still being taken: nothing can be sent yet.
    if (!picture || _isCapturing) {
        SnapshotMessage = "Snapshot first";
        ShowAlert(AlertFactory::CreateContestNoSnapShotAlert());
        return;
    }
    IsSubmitting = true;
    const auto contest = _contest;
    const int visit = _visit;
    contests->SubmitSnapshot(
        contest, picture, false, nullptr, Weak(this, [this, visit, contest](bool success, int code) {
            if (visit != _visit || _state != State::SnapshotBoutique)
                return;
            IsSubmitting = false;
            if (!success) {
                ShowAlert(code == -1 ? AlertFactory::CreateContestKeyNotEnoughAlert()
                                     : AlertFactory::CreateNetworkProblemAlert(""));
                return;
            }
            if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
                game->ContestRequirementService->RemoveActiveContest();
            const auto service = Contests();
            ShowAlert(AlertFactory::CreateContestSubmitedAlert(
                service->GetContestEnterRemainingTime(contest),
                std::to_string(ContestService::GetContestVotingHours(*contest))));
            ChangeState(State::MainMenu);
        }));
}
