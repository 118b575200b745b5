#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One contest in a list of the contest screen: its icon, title, what the player may do with it and how long that
/// lasts. The screen selects a row through the callback it gives; the row holds no reference to the screen.
class ContestElementViewModel : public BaseViewModel {
public:
    enum class ContestState { NotStart, InProcess, Voting, Finished };
    enum class Tab { Enter, Vote, Result };

    using Select = std::function<void(const Ptr<ContestElementViewModel>&)>;

    ContestElementViewModel(Ptr<DB::Contest> contest, Select select);

    const Ptr<DB::Contest> Contest;
    Tab CurrentTab = Tab::Enter;

    Property<std::string> Title{this, "Title"};
    Property<std::string> IconPath{this, "IconPath"};
    Property<std::string> TypeText{this, "TypeText"};
    Property<std::string> TimeText{this, "TimeText"};
    Property<std::string> StatusText{this, "StatusText"};
    Property<bool> IsSelected{this, "IsSelected"};
    Property<bool> CanEnter{this, "CanEnter"};
    Property<bool> HasEntered{this, "HasEntered"};
    /// A finished contest whose reward waits to be collected.
    Property<bool> HasReward{this, "HasReward"};
    Command SelectCommand{this, &ContestElementViewModel::OnSelect};

    /// The contest's phase at the given server time (Unix seconds).
    ContestState StateAt(int serverTime) const;
    ContestState State() const { return _state; }
    /// Outfit contests are entered with a dressed figure, and their pictures stand upright.
    bool IsPortrait() const { return IsPortraitKind(*Contest); }
    /// Every outfit kind: fashion, makeup, daily, client and group contests.
    static bool IsPortraitKind(const DB::Contest& contest);
    /// Refreshes the phase and the time and status texts.
    void UpdateInEnter(int serverTime);

    /// "Outfit", "Boutique", "Makeup"... for the contest's kind.
    static std::string KindName(const DB::Contest& contest);
    /// "2d4h", "3h5m" or "45s"; "0s" for the past.
    static std::string Remaining(int seconds);

private:
    void OnSelect();

    Select _select;
    ContestState _state = ContestState::NotStart;
};
