#pragma once

#include "engine/math/Vector3.h"
#include "features/clubs/ClubInfo.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class UserProfile;

/// A member or a join request in the club info panel, with the leader's actions on it. The panel makes the rows and
/// gives them their callbacks.
class ProfileElementViewModel : public BaseViewModel {
public:
    using OnEditClickDelegate = std::function<void(const Ptr<ProfileElementViewModel>&)>;

    /// The option button was pressed.
    OnEditClickDelegate OnEditClickEvent;
    /// An action went to the server; `OnLoadFinished` follows with its answer, whatever it is.
    std::function<void()> OnLoadEvent;
    std::function<void()> OnLoadFinished;
    /// This request was accepted or declined.
    std::function<void()> OnRequestChanged;
    /// The profile of this row is to be shown.
    std::function<void(const Ptr<UserProfile>&)> OnShowViewProfile;

    Property<Ptr<UserProfile>> Profile{this, "Profile"};
    /// Taken out of the list: its cell goes at once, while the row stays in the collection.
    Property<bool> Removed{this, "Removed"};
    Property<std::string> VIPTitle{this, "VIPTitle"};
    bool IsRequest = false;
    /// The club of the list.
    Ptr<::ClubInfo> ClubInfo;
    /// Where the option button was last pressed, in the world; the panel's menu opens there.
    Vector3 EditButtonPosition;

    Command ViewProfileClickedCommand{this, &ProfileElementViewModel::DoViewProfile};
    Command AcceptClickedCommand{this, &ProfileElementViewModel::DoAccept};
    Command DenyClickedCommand{this, &ProfileElementViewModel::DoDeny};
    /// Takes the option button's place in the world.
    Command EditCommand{this, &ProfileElementViewModel::DoEdit};
    /// Takes the new title.
    Command EditTitleCommand{this, &ProfileElementViewModel::DoEditTitle};
    Command KickCommand{this, &ProfileElementViewModel::DoKick};
    Command MakeLeaderCommand{this, &ProfileElementViewModel::DoMakeLeader};

    void DoViewProfile();
    /// The option button was pressed at this place.
    void DoEdit(Vector3 position);
    void DoEditTitle(const std::string& title);
    void DoKick();
    void DoAccept();
    void DoDeny();
    void DoMakeLeader();

private:
    void StartLoad();
    void FinishLoad();
    /// The user ids of the own club's requests, without this row's, kept as those the status bar has seen.
    void ForgetRequest();
    void LogEvent(const std::string& name) const;
};
