/*
 * Keeps one contest's row in step with the server's time and answers what the row shows about its
 * contest. UpdateInEnter derives the state from the start and end times, UpdateInVote works out
 * how long voting still lasts, and UpdateInResult closes the row as Finished. ChangeElement lets
 * an existing row take over other contest data. Without a contest the type questions answer false,
 * the title is empty and the two timed updates do nothing.
 */
#include "features/contests/ContestElementViewModel.h"

#include "data/contests/Contest.h"

#include <algorithm>

ContestElementViewModel::ContestElementViewModel(Ptr<DB::Contest> contest, Select select, Cheat cheat)
    : TargetContest(std::move(contest)), CB(std::move(select)), CheatCB(std::move(cheat))
{
    if (TargetContest)
        IconPath = TargetContest->MoodboardIconPath();
}

void ContestElementViewModel::SetContestNowState(ContestState state)
{
    // Finished is final here: a later time update cannot take the row back to Voting. An unchanged
    // state raises no notification.
    if (_contestState == ContestState::Finished || _contestState == state)
        return;
    _contestState = state;
    RaisePropertyChanged("ContestNowState");
}

std::string ContestElementViewModel::Title() const
{
    return TargetContest ? TargetContest->Title : std::string();
}
bool ContestElementViewModel::IsFashionType() const
{
    return TargetContest && TargetContest->IsFashionContest();
}
bool ContestElementViewModel::IsBoutiqueType() const
{
    return TargetContest && TargetContest->IsBoutiqueContest();
}
bool ContestElementViewModel::IsMakeupType() const
{
    return TargetContest && TargetContest->IsMakeupContest();
}
bool ContestElementViewModel::IsDailyType() const
{
    return TargetContest && TargetContest->IsDailyContest();
}
bool ContestElementViewModel::IsClientType() const
{
    return TargetContest && TargetContest->IsClientContest();
}
bool ContestElementViewModel::IsMultiplexType() const
{
    return TargetContest && TargetContest->IsMultiplexContest();
}

void ContestElementViewModel::UpdateInEnter(int64_t server)
{
    if (!TargetContest)
        return;
    // With start 100 and end 200, a server time of 150 gives InProcess with 50 seconds left, 250
    // gives Voting and 50 gives NotStart. RemainTime is written only while the contest is in
    // process.
    const int64_t start = TargetContest->StartTimestamp, end = TargetContest->EndTimestamp;
    // At the very second of the start or the end the row keeps the state it had.
    if (start < server && server < end) {
        RemainTime = static_cast<float>(end - server);
        SetContestNowState(ContestState::InProcess);
    } else if (end < server) {
        SetContestNowState(ContestState::Voting);
    } else if (server < start) {
        SetContestNowState(ContestState::NotStart);
    }
}

void ContestElementViewModel::UpdateInVote(int64_t server)
{
    if (!TargetContest)
        return;
    const auto& contest = *TargetContest;
    // A negative VotedTime means not yet measured. The seconds since the contest's end are taken
    // once and then kept, so the length below does not grow with every update.
    if (VotedTime < 0)
        VotedTime = static_cast<int>(server - contest.EndTimestamp);
    // The fewer votes the entries have had, the longer voting lasts, between its shortest and longest.
    const double length =
        std::min(std::max(contest.MinVotingHours() * 3600.0, 51.0 / (contest.AverageVotedCount + 1.0) * VotedTime),
                 contest.MaxVotingHours() * 3600.0);
    // For example, with limits of 1 and 24 hours, VotedTime 3600 and an average of 4 votes, 51 / 5
    // * 3600 gives 36720 seconds, or 10.2 hours. With no votes it would be 51 hours, which is cut
    // to 24. The time left never drops below zero.
    RemainTime = static_cast<float>(std::max(0.0, length + contest.EndTimestamp - server));
    // The state is only read here, so UpdateInEnter must have set Voting before the round flags
    // can be true. With a maximum of 24 hours and an early round of 2, the early round holds while
    // at least 22 hours remain; a vote whose length comes out shorter than that has none.
    if (_contestState == ContestState::Voting) {
        InVotingFinalRound = contest.FinalRoundStarted;
        InVotingEarlylRound =
            !contest.FinalRoundStarted &&
            RemainTime >= static_cast<float>((contest.MaxVotingHours() - contest.EarlyRoundHours()) * 3600);
    } else {
        InVotingFinalRound = false;
        InVotingEarlylRound = false;
    }
}

void ContestElementViewModel::UpdateInResult(bool canCollect)
{
    _canCollect = canCollect;
    // Written directly rather than through SetContestNowState, so the notification goes out even
    // if the row was already Finished and only canCollect has changed.
    _contestState = ContestState::Finished;
    RaisePropertyChanged("ContestNowState");
}

void ContestElementViewModel::ChangeElement(const ContestElementViewModel& other)
{
    // The same contest id means nothing is copied, not even the state or the callbacks.
    if (TargetContest && other.TargetContest && TargetContest->ContestId == other.TargetContest->ContestId)
        return;
    TargetContest = other.TargetContest;
    IconPath = other.IconPath.Get();
    CB = other.CB;
    CheatCB = other.CheatCB;
    IsSelected = other.IsSelected.Get();
    CanEnter = other.CanEnter.Get();
    HasEntered = other.HasEntered.Get();
    CurrentTab = other.CurrentTab.Get();
    VoteRewardAmount = other.VoteRewardAmount.Get();
    _canCollect = other._canCollect;
    RemainTime = other.RemainTime.Get();
    SetContestNowState(other._contestState);
    // Raised in any case, because SetContestNowState stays silent when both rows have the same
    // state although the contest behind it is now another.
    RaisePropertyChanged("ContestNowState");
    RaisePropertyChanged("IsSelected");
}

// Unlike the other overload this does not compare ids, so new callbacks take effect for the same
// contest too. The state itself stays as it was; the notification only makes listeners read again.
void ContestElementViewModel::ChangeElement(Ptr<DB::Contest> contest, Select select, Cheat cheat)
{
    TargetContest = std::move(contest);
    CB = std::move(select);
    CheatCB = std::move(cheat);
    RaisePropertyChanged("ContestNowState");
}

// Boutique contests are the named kind that is left out; a contest of no known kind gives false as
// well.
bool ContestElementViewModel::IsPortraitKind(const DB::Contest& c)
{
    return c.IsFashionContest() || c.IsMakeupContest() || c.IsDailyContest() || c.IsClientContest() ||
           c.IsMultiplexContest();
}

std::string ContestElementViewModel::KindSprite(const DB::Contest& contest)
{
    if (contest.IsFashionContest())
        return "category_dresses";
    if (contest.IsBoutiqueContest())
        return "icon_boutique_contest";
    if (contest.IsMakeupContest())
        return "icon_makeup_contest";
    if (contest.IsDailyContest())
        return "show";
    if (contest.IsClientContest())
        return "player_icon";
    // A contest of several figures: without a sprite of its own its badge would stand empty.
    if (contest.IsMultiplexContest())
        return "fashion_group";
    return {};
}

std::string ContestElementViewModel::KindName(const DB::Contest& contest)
{
    if (contest.IsBoutiqueContest())
        return "Boutique";
    if (contest.IsMakeupContest())
        return "Makeup";
    if (contest.IsDailyContest())
        return "Daily";
    if (contest.IsClientContest())
        return "Client";
    if (contest.IsMultiplexContest())
        return "Group";
    // Fashion contests have no test of their own and end here, together with any kind not
    // recognised above.
    return "Outfit";
}
