#pragma once

#include "data/Rows.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

namespace Korrin::Services {
class ContestService;
}

/// Announces the newest contest that the player can enter: its picture, kind, title, description, the time left to
/// enter and its table of rewards, with a way straight to the contest screen. The opener learns whether the player
/// took it.
class ContestStartedPanelViewModel : public BaseViewModel {
public:
    explicit ContestStartedPanelViewModel(Ptr<::UserDataService> userDataService = {},
                                          Ptr<Korrin::Services::ContestService> contestService = {});

    void Init();
    void Dispose() override;

    /// An empty row when no contest is open to the player.
    Ptr<DB::Contest> Contest;
    DistinctProperty<std::string> ContestImageTextureName{this, "ContestImageTextureName"};
    /// Seconds left to enter, fixed when the popup opens.
    DistinctProperty<float> RemainTime{this, "RemainTime"};
    DistinctProperty<std::string> RewardGreatTextureName{this, "RewardGreatTextureName"};
    /// The great reward is an item whose files are not on the device yet.
    DistinctProperty<bool> ShowRewardGreatTextureHidden{this, "ShowRewardGreatTextureHidden"};
    bool IsGoContest = false;
    Command GoContestCommand{this, &ContestStartedPanelViewModel::GoContest};

    /// Coins for taking part, at the player's level.
    int RewardParticipantValue() const;
    /// The contest's base score, which every entry reaches: shown beside the prize for taking part.
    int BasePercentage() const;
    /// "category_dresses", "icon_boutique_contest", "player_icon" or "icon_makeup_contest" by the contest's kind.
    std::string TypeSprite() const;

private:
    void GoContest();
    Ptr<Korrin::Services::ContestService> Contests() const;

    Ptr<::UserDataService> _userDataService;
    Ptr<Korrin::Services::ContestService> _contestService;
    bool _released = false;
};
