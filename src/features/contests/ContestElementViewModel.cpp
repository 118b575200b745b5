#include "features/contests/ContestElementViewModel.h"

#include "data/contests/Contest.h"

#include <fmt/format.h>

ContestElementViewModel::ContestElementViewModel(Ptr<DB::Contest> contest, Select select)
    : Contest(std::move(contest)), _select(std::move(select))
{
    Title = Contest->Title;
    IconPath = Contest->MoodboardIconPath();
    TypeText = KindName(*Contest);
}

ContestElementViewModel::ContestState ContestElementViewModel::StateAt(int serverTime) const
{
    if (serverTime < Contest->StartTimestamp)
        return ContestState::NotStart;
    if (serverTime < Contest->EndTimestamp)
        return ContestState::InProcess;
    const int votingEnd = Contest->EndTimestamp + Contest->MaxVotingHours() * 3600;
    return serverTime < votingEnd ? ContestState::Voting : ContestState::Finished;
}

bool ContestElementViewModel::IsPortraitKind(const DB::Contest& c)
{
    return c.IsFashionContest() || c.IsMakeupContest() || c.IsDailyContest() || c.IsClientContest() ||
           c.IsMultiplexContest();
}

void ContestElementViewModel::UpdateInEnter(int serverTime)
{
    _state = StateAt(serverTime);
    switch (_state) {
    case ContestState::NotStart:
        TimeText = "Starts in " + Remaining(Contest->StartTimestamp - serverTime);
        StatusText = "Coming soon";
        break;
    case ContestState::InProcess:
        TimeText = "Entries close in " + Remaining(Contest->EndTimestamp - serverTime);
        StatusText = HasEntered ? "Entered" : CanEnter ? "Open" : fmt::format("Level {}", Contest->UnlockLevel);
        break;
    case ContestState::Voting:
        TimeText = "Voting ends in " + Remaining(Contest->EndTimestamp + Contest->MaxVotingHours() * 3600 - serverTime);
        StatusText = "Voting";
        break;
    case ContestState::Finished:
        TimeText = "Finished";
        StatusText = HasReward ? "Reward ready" : "Results";
        break;
    }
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
    return "Outfit";
}

std::string ContestElementViewModel::Remaining(int seconds)
{
    if (seconds <= 0)
        return "0s";
    const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    if (days > 0)
        return fmt::format("{}d{}h", days, hours);
    if (hours > 0)
        return fmt::format("{}h{}m", hours, minutes);
    if (minutes > 0)
        return fmt::format("{}m{}s", minutes, seconds % 60);
    return fmt::format("{}s", seconds);
}

void ContestElementViewModel::OnSelect()
{
    if (_select)
        _select(Self(this));
}
