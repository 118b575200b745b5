#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One contest in a list of the contest screen: its contest, its tab, whether it is selected, and its time state
/// with the seconds that remain of it by the server clock. The screen selects a row through the callback it gives;
/// the row holds no reference to the screen.
class ContestElementViewModel : public BaseViewModel {
public:
    /// Entries open, voting, finished, not started yet.
    enum class ContestState { InProcess, Voting, Finished, NotStart };
    enum class ContestTabs { None, Enter, Vote, Result };

    using Select = std::function<void(const Ptr<ContestElementViewModel>&)>;
    /// The developer's buttons of a row: enter, vote, result, reset voting, reset the top ten.
    using Cheat = std::function<void(const Ptr<ContestElementViewModel>&, int)>;

    ContestElementViewModel(Ptr<DB::Contest> contest, Select select, Cheat cheat = {});

    const Ptr<DB::Contest>& Contest() const { return TargetContest; }
    Ptr<DB::Contest> TargetContest;
    /// Developer mode: the title also shows the contest's id and its average vote count.
    bool IsCheating = false;
    /// In the Vote tab: voting in this contest earns no keys.
    bool IsDisableVoteReward = false;
    /// Seconds from the end of entries to the server time of the row's first vote update; -1 until then.
    int VotedTime = -1;

    /// The contest's mood board.
    DistinctProperty<std::string> IconPath{this, "IconPath"};
    DistinctProperty<bool> IsSelected{this, "IsSelected"};
    DistinctProperty<bool> CanEnter{this, "CanEnter"};
    DistinctProperty<bool> HasEntered{this, "HasEntered"};
    DistinctProperty<ContestTabs> CurrentTab{this, "CurrentTab", ContestTabs::None};
    /// Coins paid for a session of votes.
    DistinctProperty<int> VoteRewardAmount{this, "VoteRewardAmount"};
    DistinctProperty<bool> InVotingFinalRound{this, "InVotingFinalRound"};
    DistinctProperty<bool> InVotingEarlylRound{this, "InVotingEarlylRound"};
    /// Seconds until the end of entries (entries open) or of voting (voting).
    DistinctProperty<float> RemainTime{this, "RemainTime"};
    /// Once finished, always finished.
    ContestState ContestNowState() const { return _contestState; }
    void SetContestNowState(ContestState state);
    /// A finished row whose reward waits to be collected.
    bool CanCollect() const { return _canCollect; }

    Command SelectCommand{this, [this] {
                              if (CB)
                                  CB(Self(this));
                          }};
    Command CheatCommand{this, [this](int what) {
                             if (CheatCB)
                                 CheatCB(Self(this), what);
                         }};
    Select CB;
    Cheat CheatCB;

    std::string Title() const;
    bool IsFashionType() const;
    bool IsBoutiqueType() const;
    bool IsMakeupType() const;
    bool IsDailyType() const;
    bool IsClientType() const;
    bool IsMultiplexType() const;

    /// The time state while entries are open, by the server's time in Unix seconds.
    void UpdateInEnter(int64_t serverTimestamp);
    /// The time state while the contest is voted on: its voting lasts longer the fewer votes its entries have had.
    void UpdateInVote(int64_t serverTimestamp);
    void UpdateInResult(bool canCollect);
    /// A shown row takes over the contest and the state of another.
    void ChangeElement(const ContestElementViewModel& other);
    /// Holds another contest with its callbacks; the row shows it once its state is asked again.
    void ChangeElement(Ptr<DB::Contest> contest, Select select, Cheat cheat);

    /// Outfit contests are entered with a dressed figure, and their pictures stand upright.
    bool IsPortrait() const { return IsPortraitKind(*TargetContest); }
    /// Every outfit kind: fashion, makeup, daily, client and group contests.
    static bool IsPortraitKind(const DB::Contest& contest);
    /// The sprite of the contest's kind; empty for a kind without one.
    static std::string KindSprite(const DB::Contest& contest);
    /// "Outfit", "Boutique", "Makeup"... for the contest's kind.
    static std::string KindName(const DB::Contest& contest);

private:
    ContestState _contestState = ContestState::InProcess;
    bool _canCollect = false;
};
