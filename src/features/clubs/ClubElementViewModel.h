#pragma once

#include "features/clubs/ClubInfo.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// One club of the search list, with the player's join request to it.
class ClubElementViewModel : public BaseViewModel {
public:
    /// Set by the panel: show this club's info.
    std::function<void(const Ptr<ClubElementViewModel>&)> OnShowClub;
    Property<Ptr<::ClubInfo>> ClubInfo{this, "ClubInfo"};
    /// While a request or its withdrawal is under way.
    Property<bool> IsPending{this, "IsPending"};

    Command ClubClickedCommand{this, &ClubElementViewModel::DoShowClub};
    Command JoinClickedCommand{this, &ClubElementViewModel::DoJoinRequest};
    Command RequestingClickedCommand{this, &ClubElementViewModel::DoResquestCancel};

    /// The player's level has reached the one that joining asks.
    static bool CanJoinClub();
    bool IsRequested() const;

    void DoJoinRequest();
    void DoResquestCancel();

private:
    void DoShowClub();
};
