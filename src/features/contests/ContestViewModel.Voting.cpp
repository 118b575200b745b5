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

using State = ContestViewModel::ContestViewState;

namespace {

/// The server's answer to a vote when the player has used up the votes of the contest.
constexpr int VotesUsedUpCode = 2;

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
