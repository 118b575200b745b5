/*
 * Runs a voting session: it fetches pairs of entries, sends the player's answers, counts them and
 * pays the session. BeginVote asks for the first pair, GoToVoting shows it, DoVote or SkipVote
 * sends the answer, and NextVote either fetches another pair or hands over to
 * GetFinalVotingReward, after which CloseVoteReward goes back. The server's answers return through
 * weak callbacks that act only if `_visit` is unchanged and the state is still the one the request
 * was made in. `_contest` is the contest of the session, while the reward and label flags come
 * from the selected row. A mark and a count in the saved settings carry what is owed from one
 * session to the next.
 */
#include "features/contests/ContestViewModel.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserData.h"
#include "features/contests/ContestService.h"
#include "features/contests/ContestSystemWebService.h"
#include "features/contests/ContestTipViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/seasonpass/RewardData.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/text/Parse.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

#include <fmt/format.h>

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::StatisticsService;
using Korrin::Services::TransactionSubSubType;
using Korrin::Services::TransactionSubType;
using Korrin::Services::TransactionType;
using State = ContestViewModel::ContestViewState;

namespace {

/// The server's answer to a pair request when the player has used up the votes of the contest.
constexpr int VotesUsedUpCode = 2;

// Setting that holds how many sessions of the contest were paid. _getVotingRewardCoins reads it to
// shrink the reward and GetFinalVotingReward raises it by one, so both have to build the same
// text.
std::string VotedCountKey(int contestId)
{
    return fmt::format("contest_{}_voted_count", contestId);
}

/// Set in the save before a vote of a session is sent, and cleared in the commit that pays the session: a session whose
/// last vote the server counted while its answer was lost is still owed.
std::string UnpaidVotesKey(int contestId)
{
    return fmt::format("contest_{}_votes_unpaid", contestId);
}

// Whatever is not a boutique contest is logged as fashion, makeup and daily contests included.
TransactionSubSubType VoteSubSubType(const DB::Contest& contest)
{
    return contest.IsBoutiqueContest() ? TransactionSubSubType::boutique : TransactionSubSubType::fashion;
}

/// "record_id", "ratio" or "rank" of a vote answer, sent as decimal text; 0 when missing or not a number.
int NumberOf(const Json& record, const char* name)
{
    // A failed answer may not be a table at all, so this is tested before the field is looked up.
    if (!record.IsTable())
        return 0;
    const Json& value = record[name];
    return value.IsText() ? TryParseInt(value.ToString()).value_or(0) : 0;
}

}

// What the pair screen shows of the selected contest

int ContestViewModel::MaxVotedCount() const
{
    // With no row selected the limit is 0, which makes NextVote go straight to the reward instead
    // of fetching a pair.
    const auto contest = getSelectedContest();
    return contest ? contest->MaxVotingPerPlayer : 0;
}

int ContestViewModel::VoteRewardKey() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->RewardKey : 0;
}

std::string ContestViewModel::ContestVoteDescription() const
{
    const auto contest = getSelectedContest();
    return contest ? contest->VoteDescription : std::string();
}

bool ContestViewModel::ShowFinalRoundLabel() const
{
    // FinishVote also uses this: in the final round the results are ranks, before it they are
    // scores.
    return _selectedCev && _selectedCev->InVotingFinalRound;
}

bool ContestViewModel::ShowEarlyVotingLabel() const
{
    return _selectedCev && _selectedCev->InVotingEarlylRound;
}

bool ContestViewModel::CanVote() const
{
    return _selectedCev && _selectedCev->ContestNowState() == ContestElementViewModel::ContestState::Voting;
}

int ContestViewModel::GetVotingRewardCoins() const
{
    const auto contest = getSelectedContest();
    return contest ? _getVotingRewardCoins(contest) : 0;
}

// Works out what the next session of this contest would pay: the level's BaseVoteCash, halved once
// for each session already paid. Without a contest or user data the answer is 0, but a missing
// level config only makes the base 0, which SessionCoins still raises to 1 coin.
int ContestViewModel::_getVotingRewardCoins(const Ptr<DB::Contest>& contest)
{
    const auto data = UserDataService::Instance();
    if (!contest || !data)
        return 0;
    const auto level = data->CurrentLevelConfig();
    const int base = level ? level->BaseVoteCash : 0;
    const auto key = VotedCountKey(contest->ContestId);
    return SessionCoins(base, TryParseInt(data->GetSavedSetting(key, key)).value_or(0));
}

// Halves the base once per session, rounding down, and never pays less than 1 coin. A base of 100
// gives 100 for 0 sessions, 50 for 1, 12 for 3 (100 / 8), and 1 for 7, where 100 / 128 is 0.
int ContestViewModel::SessionCoins(int base, int sessions)
{
    // The count is parsed from saved text, and shifting by a negative number would be undefined.
    sessions = std::max(0, sessions);
    // Capping the divisor from 31 sessions on keeps the shift below the width of the 64-bit value
    // however large the count grows; an int divided by it is at most 1 anyway.
    const std::int64_t divisor = sessions >= 31 ? std::numeric_limits<int>::max() : std::int64_t{1} << sessions;
    return std::max(1, static_cast<int>(base / divisor));
}

// A session

void ContestViewModel::BeginVote()
{
    // Fixes the contest for the whole session. The row pointer used below needs no test of its
    // own, as getSelectedContest returns a contest only when a row is selected.
    _contest = getSelectedContest();
    if (!_contest)
        return;
    _votedCount = 0;
    _needRefresh = false;
    ShowVoteKeyReward = !_selectedCev->IsDisableVoteReward;
    const int most = MaxVotedCount();
    // The test keeps a limit of 0 or less from reaching Next.
    _demoVote = most > 0 ? Random::Shared().Next(most) : 0;
    HasSeenThemeReminder = false;
    GetVotingList(false);
}

// Asks for the next pair. `inNextVote` is false for the first pair of a session and true after
// that; it matters only to VotingListFailed, which uses it to decide whether a reward is due.
void ContestViewModel::GetVotingList(bool inNextVote)
{
    const auto contests = Contests();
    const auto contest = _contest;
    if (!contests || !contest)
        return;
    // This comes before the request because both callbacks accept an answer only in Loading.
    // Coming from Vote, it also runs OnLeaveVote, which drops the previous pair's pictures and
    // lifts `_voteWaiting`.
    ChangeState(State::Loading);
    // Entering, leaving, cancelling or disposing raises `_visit`, so an answer to a request made
    // earlier fails the comparison and is dropped.
    const int visit = _visit;
    contests->GetVotingList(
        contest,
        Weak(this,
             [this, visit](int recordId1, Bytes bytes1, int recordId2, Bytes bytes2) {
                 if (visit == _visit && _state == State::Loading)
                     GoToVoting(recordId1, std::move(bytes1), recordId2, std::move(bytes2));
             }),
        Weak(this,
             [this, visit, inNextVote](int code) {
                 if (visit == _visit && _state == State::Loading)
                     VotingListFailed(code, inNextVote);
             }),
        [](bool) {}, _votByCheat, IsDemoVote());
}

void ContestViewModel::GoToVoting(int vot1ReordId, Bytes vot1ImageRawData, int vot2ReordId, Bytes vot2ImageRawData)
{
    // The ids are stored first, since ImageReadyCallback and FinishVote match against them. The
    // pictures are set silently because ChangeState announces the finished pair as a whole.
    _vot1Id = vot1ReordId;
    _vot2Id = vot2ReordId;
    Vot1RawData.SetSilently(std::move(vot1ImageRawData));
    Vot2RawData.SetSilently(std::move(vot2ImageRawData));
    ChangeState(State::Vote);
}

void ContestViewModel::ImageReadyCallback(int recordId, Bytes imagedata)
{
    // Puts a picture that arrives separately on the side whose record it belongs to. One that
    // matches neither id, such as a late picture of an earlier pair, is ignored.
    if (recordId == _vot1Id)
        Vot1RawData = std::move(imagedata);
    else if (recordId == _vot2Id)
        Vot2RawData = std::move(imagedata);
}

// Gate that DoVote and SkipVote pass before sending. It returns the service if the answer may go
// out, or null when no pair is shown, an earlier answer is still awaited, or the unpaid mark could
// not be saved. Success sets `_voteWaiting`, so a second tap sends nothing until FinishVote,
// FinishSkipVote, VotingFailed or OnLeaveVote lifts it.
Ptr<Korrin::Services::ContestService> ContestViewModel::TakeAnswer()
{
    const auto contests = Contests();
    if (!contests || !_contest || _state != State::Vote || _voteWaiting)
        return nullptr;
    // Just the first answer of a session writes the mark; the later ones find it at "1" and spare
    // the write.
    if (const auto key = UnpaidVotesKey(_contest->ContestId); Data()->GetSavedSetting(key, key) != "1") {
        try {
            Data()->SetSavedSetting(key, key, "1");
        } catch (const SQLite::SQLiteException& error) {
            // Unsent: a vote that the server counted could end the session unpaid.
            Log::Warning("Contest {} vote not sent: {}", _contest->ContestId, error.what());
            return nullptr;
        }
    }
    // Set after the save, so that a failed save leaves the player able to answer again. VoteIndex
    // returns to 0 here and becomes 1 after a vote or 2 after a skip.
    _voteWaiting = true;
    VoteIndex = 0;
    return contests;
}

// Builds the failure callback shared by votes and skips. It reads `_visit` when it is built, so it
// has to be called while the request is being sent, not earlier.
std::function<void(int code)> ContestViewModel::AnswerFailed(bool isSkip)
{
    const int visit = _visit;
    return Weak(this, [this, visit, isSkip](int code) {
        if (visit == _visit && _state == State::Vote)
            VotingFailed(code, isSkip);
    });
}

void ContestViewModel::DoVote(int winnerRecordId, int loserRecordId)
{
    const auto contests = TakeAnswer();
    if (!contests)
        return;
    const int visit = _visit;
    contests->Vote(_contest, winnerRecordId, loserRecordId,
                   Weak(this,
                        [this, visit](const Json& winner, const Json& loser, bool contestIsFinish) {
                            if (visit == _visit && _state == State::Vote)
                                FinishVote(winner, loser, contestIsFinish);
                        }),
                   AnswerFailed(false), _votByCheat, IsDemoVote());
}

// Takes the same gate as DoVote, so a skip needs the unpaid mark too: it counts towards the
// session like a vote.
void ContestViewModel::SkipVote(int winnerRecordId, int loserRecordId)
{
    const auto contests = TakeAnswer();
    if (!contests)
        return;
    const int visit = _visit;
    contests->SkipVote(_contest, winnerRecordId, loserRecordId,
                       Weak(this,
                            [this, visit](int winnerId, int winnerRatio, int loserRatio, bool contestIsFinish) {
                                if (visit == _visit && _state == State::Vote)
                                    FinishSkipVote(winnerId, winnerRatio, loserRatio, contestIsFinish);
                            }),
                       AnswerFailed(true), _votByCheat, IsDemoVote());
}

void ContestViewModel::FinishVote(const Json& winnerData, const Json& loserData, bool contestIsFinish)
{
    // The lambda below turns one record into its result text, a rank in the final round and a
    // score otherwise.
    const bool finalRound = _selectedCev && ShowFinalRoundLabel();
    const int base = _contest ? _contest->BasePercent : 0;
    const auto text = [&](const Json& record) {
        if (finalRound)
            return fmt::format("Rank # {}", NumberOf(record, "rank"));
        // Maps the ratio onto the range from the base percentage to 100, a lower ratio scoring
        // higher. With a base of 40, ratio 25 gives 40 + 75 * 60 / 100 = 85, ratio 0 gives 100 and
        // ratio 100 gives 40.
        return fmt::format("Score {}%", base + ((100 - NumberOf(record, "ratio")) * (100 - base)) / 100);
    };
    // The server answers by winner and loser, the screen shows first and second. If the winner's
    // id is not that of the first entry, the winner is taken to be the second.
    const bool firstWon = NumberOf(winnerData, "record_id") == _vot1Id;
    Vote1ResultString = text(firstWon ? winnerData : loserData);
    Vote2ResultString = text(firstWon ? loserData : winnerData);
    _voteWaiting = false;
    _votedCount += 1;
    _needRefresh = contestIsFinish;
    // Comes last, so that whatever reacts to it finds the texts and the count already updated.
    VoteIndex = 1;
}

// The ids and ratios go unused, as a skip shows no result texts, but the skip still uses up one
// vote of the session.
void ContestViewModel::FinishSkipVote(int, int, int, bool contestIsFinish)
{
    _voteWaiting = false;
    _needRefresh = contestIsFinish;
    _votedCount += 1;
    VoteIndex = 2;
}

void ContestViewModel::NextVote()
{
    if (_state != State::Vote || ShowVoteReward)
        return;
    // With a limit of 5, the first four answers each lead to another pair and the fifth leads to
    // the reward.
    if (_votedCount < MaxVotedCount())
        GetVotingList(true);
    else
        GetFinalVotingReward();
}

// Pays the session once: count, mark, keys and coins go into one claim, and the logging, the
// reward panel and the quests follow only if that claim was stored.
void ContestViewModel::GetFinalVotingReward()
{
    const auto contest = _contest;
    if (!contest || ShowVoteReward)
        return;
    // Worked out before the claim raises the count. With a base of 100 and one session paid
    // before, this one gives 50; read afterwards, it would give 25.
    FinalVotingRewardCoin = GetVotingRewardCoins();
    const bool keys = !(_selectedCev && _selectedCev->IsDisableVoteReward);
    const auto data = Data();
    // The session's count, which halves the next one's coins, and the reward reach the save together.
    const bool stored = SeasonPass::StoreClaim(
        [&] {
            const auto key = VotedCountKey(contest->ContestId);
            data->SetSavedSetting(key, key,
                                  std::to_string(TryParseInt(data->GetSavedSetting(key, key)).value_or(0) + 1));
            const auto unpaid = UnpaidVotesKey(contest->ContestId);
            data->SetSavedSetting(unpaid, unpaid, "");
            if (keys)
                data->EarnKey(contest->RewardKey, TransactionPlace::CONTEST_VOTE);
            data->EarnCoin(FinalVotingRewardCoin, TransactionPlace::CONTEST_VOTE);
        },
        {});
    // ShowVoteReward is still false here, so a later NextVote is not blocked from trying again.
    if (!stored)
        return;
    data->UserStatLogger()->TotalVotingSessions += 1;
    const auto stats = StatisticsService::Instance();
    if (keys) {
        // The keys may come with a ticket, shown a moment over the reward.
        if (const auto game = GameController::Instance(); game && game->MainMenu())
            game->MainMenu()->TryShowVoteRewardTicketViewModel();
        stats->LogTransaction(TransactionType::keys_in, TransactionSubType::vote, VoteSubSubType(*contest),
                              contest->RewardKey, contest->ContestId, contest->Title);
    }
    // From here on NextVote and GetFinalVotingReward return at once, until CloseVoteReward or
    // OnLeaveVote lowers the flag.
    ShowVoteReward = true;
    stats->LogTransaction(TransactionType::coins_in, TransactionSubType::vote, VoteSubSubType(*contest),
                          FinalVotingRewardCoin, contest->ContestId, contest->Title);
    if (const auto quests = GameServices::Quests())
        quests->VoteContest(contest);
    EventController::Instance()->VoteContest(contest);
}

void ContestViewModel::CloseVoteReward()
{
    ShowVoteReward = false;
    // The last answer may have said that the contest is finished. The lists are then out of date,
    // so the visit starts over with a new update; reading and clearing the flag together makes
    // that happen once.
    if (std::exchange(_needRefresh, false))
        OnEnter(0, false);
    else
        ChangeState(State::MainMenu);
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect("CollectMoney");
}

void ContestViewModel::VoteInNotEnoughKeys()
{
    // The alert that the keys ran short closes before the vote tab opens.
    CloseNotEnoughKeysCommand.Execute();
    VoteCommand.Execute();
}

void ContestViewModel::ShowVoteWebSearch(const std::string& event)
{
    // The contest whose requirements were loaded last: the one being voted on.
    const auto contest = _contest;
    if (!contest)
        return;
    // An exception from the tip or the analytics ends here, so the pair on screen is not
    // disturbed.
    try {
        ShowViewModel<ContestTipViewModel>({.Title = contest->Title, .TipImagePath = contest->TipImagePath()});
        QoxaGoogleAnalyticsService::Instance()->LogChallengeEvent(event, contest->Title);
    } catch (const std::exception& error) {
        Log::Error("The contest tip did not open: {}", error.what());
    }
}

// Entering and leaving the pair

void ContestViewModel::OnEnterVote()
{
    // ChangeState runs this for each pair, not once per session; without the IsDemoVote test every
    // pair would be logged as a new challenge.
    const auto contest = getSelectedContest();
    if (!contest || !IsDemoVote())
        return;
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->LogScreen("ContestVoting");
    analytics->LogGameActionEvent("Vote_Challenge", Data()->UserData()->UserLevel.Get());
    struct Kind {
        bool (DB::Contest::*Test)() const;
        const char* Attribution;
        const char* Parameter;
        const char* Retention;
    };
    static constexpr std::array Kinds{
        Kind{&DB::Contest::IsFashionContest, "Vote_Fashion_Challenge", "Vote_Fashion", "Voted_Fashion_Challange"},
        Kind{&DB::Contest::IsBoutiqueContest, "Vote_Boutique_Challenge", "Vote_Boutique", "Voted_Boutique_Challange"},
        Kind{&DB::Contest::IsMakeupContest, "Vote_Makeup_Challenge", "Vote_Makeup", "Voted_Makeup_Challange"},
        Kind{&DB::Contest::IsDailyContest, "Vote_Daily_Challenge", "Vote_Daily", "Voted_Daily_Challange"},
    };
    // The loop does not stop at the first match, so a contest that passes two of the tests is
    // reported under both kinds.
    for (const auto& kind : Kinds)
        if ((*contest.*kind.Test)()) {
            TenjinService::SendEvent(kind.Attribution, contest->ContestId);
            analytics->LogEvent("Challenge", kind.Parameter, contest->Title);
            analytics->LogRetentionModel(kind.Retention);
        }
}

void ContestViewModel::OnLeaveVote()
{
    // Runs between two pairs as well as at the end, since fetching the next pair goes through
    // Loading.
    _voteWaiting = false;
    Vot1RawData.SetSilently({});
    Vot2RawData.SetSilently({});
    ShowVoteReward = false;
}

// Failures

void ContestViewModel::VotingListFailed(int code, bool inNextVote)
{
    const auto toMainMenu = Weak(this, [this] { ChangeState(State::MainMenu); });
    if (code == VotesUsedUpCode) {
        // The votes of this session still earn their reward, and so do those of an earlier session that the server
        // counted and that was never paid, as one whose last answer was lost; a session that had none goes back.
        ShowAlert(AlertFactory::CreateContestVoteCompletedAlert(), Weak(this, [this, inNextVote] {
                      // A first request that is refused pays only if the saved mark shows an
                      // unpaid session; a refusal after earlier pairs pays without looking at it.
                      // The contest is read when the alert is answered, so it may be missing by
                      // then, which counts as no mark.
                      const auto key = _contest ? UnpaidVotesKey(_contest->ContestId) : std::string();
                      if (!inNextVote && (key.empty() || Data()->GetSavedSetting(key, key) != "1"))
                          return ChangeState(State::MainMenu);
                      ChangeState(State::Vote);
                      GetFinalVotingReward();
                  }));
        return;
    }
    if (code == 0)
        return ShowAlert(AlertFactory::CreateContestVoteNotReadyAlert(), toMainMenu, toMainMenu);
    // Code 6 shows the same network alert as the remaining codes but is not logged.
    if (code != 6)
        QoxaGoogleAnalyticsService::Instance()->LogChallengeErrorEvent("GetVotingListNetworkProblem",
                                                                       std::to_string(code));
    ShowAlert(AlertFactory::CreateNetworkProblemAlert(std::to_string(code)), toMainMenu, toMainMenu);
}

void ContestViewModel::VotingFailed(int code, bool isSkip)
{
    // The failed answer is not added to `_votedCount`, and the unpaid mark stays set, so
    // VotingListFailed can still pay the session if the server did count it.
    _voteWaiting = false;
    const auto toMainMenu = Weak(this, [this] { ChangeState(State::MainMenu); });
    if (isSkip)
        return ShowAlert(AlertFactory::CreateNetworkProblemAlert(""), toMainMenu, toMainMenu);
    QoxaGoogleAnalyticsService::Instance()->LogChallengeErrorEvent("VotingNetworkProblem", std::to_string(code));
    ShowAlert(AlertFactory::CreateNetworkProblemAlert(std::to_string(code)), toMainMenu, toMainMenu);
}
