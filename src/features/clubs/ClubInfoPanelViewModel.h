#pragma once

#include "features/clubs/ClubInfo.h"
#include "features/clubs/ProfileElementViewModel.h"
#include "runtime/OrderedMap.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

class ClubService;
class UserProfile;

enum class ClubInfoTab { MEMBER, REQUEST };

/// One club with its members and join requests. For the player's own club it offers the member's and the leader's
/// actions; for another, asking to join.
class ClubInfoPanelViewModel : public BaseNetworkViewModel {
public:
    using Rows = ObservableList<Ptr<ProfileElementViewModel>>;

    struct Params {
        /// Empty for the own club.
        std::string clubId;
        std::string PreviousState;
    };

    Property<bool> IsPending{this, "IsPending"};
    Property<Ptr<Rows>> ClubMemberList{this, "ClubMemberList", New<Rows>()};
    Property<Ptr<Rows>> ClubRequestList{this, "ClubRequestList", New<Rows>()};
    Property<::ClubInfoTab> ClubInfoTab{this, "ClubInfoTab", ::ClubInfoTab::MEMBER};
    Property<Ptr<::ClubInfo>> ClubInfo{this, "ClubInfo"};
    /// The row whose option menu is open.
    Property<Ptr<ProfileElementViewModel>> TargetEditProfile{this, "TargetEditProfile"};
    bool CanPopChatWindow = true;
    /// "MemberStatus" and "RequestStatus": how far each list has loaded.
    OrderedMap<std::string, LoadingStatus> StatusList;
    Params Parameter;
    bool IsLeader = false;
    bool IsMember = false;

    Command BackClickedCommand{this, &ClubInfoPanelViewModel::DoBackPanel};
    Command ClubPointClickedCommand{this, [] {}};
    Command LeaveClubCommand{this, &ClubInfoPanelViewModel::DoLeaveClub};
    Command JoinClickedCommand{this, &ClubInfoPanelViewModel::DoJoinRequest};
    Command RequestingClickedCommand{this, &ClubInfoPanelViewModel::DoResquestCancel};
    Command ClubInfoEditCommand{this, &ClubInfoPanelViewModel::DoClubInfoEdit};
    /// Takes the new title.
    Command EditTitleCommand{this, &ClubInfoPanelViewModel::EditTitle};
    Command KickCommand{this, [this] { OnTarget(&ProfileElementViewModel::KickCommand); }};
    Command MakeLeaderCommand{this, [this] { OnTarget(&ProfileElementViewModel::MakeLeaderCommand); }};
    Command AcceptCommand{this, [this] { OnTarget(&ProfileElementViewModel::AcceptClickedCommand); }};
    Command DenyCommand{this, [this] { OnTarget(&ProfileElementViewModel::DenyClickedCommand); }};
    /// Takes the tab.
    Command ClubInfoTabCommand{this, &ClubInfoPanelViewModel::SelectTab};

    /// The player's level has reached the one that joining asks.
    static bool CanJoinClub();
    /// Requests that are still in the list.
    int RequestCount() const;

    void Init(Params param);
    void Dispose() override;
    bool DoClose() override;

    void MemberLoaded(LoadingStatus status, const std::vector<Ptr<UserProfile>>& profiles);
    void RequestLoaded(LoadingStatus status, const std::vector<Ptr<UserProfile>>& profiles);
    void DoBackPanel();
    /// Back where the panel came from, as the back button that it shows then.
    bool DoBack() override;
    void DoLeaveClub();
    void DoJoinRequest();
    void DoResquestCancel();
    void DoClubInfoEdit();

private:
    void OnClubFound(LoadingStatus status, const std::vector<Ptr<::ClubInfo>>& clubs);
    void CheckLoadFinish();
    Ptr<ProfileElementViewModel> CreateViewModel(const Ptr<UserProfile>& profile, bool isRequest);
    Ptr<Rows> CreateRows(const std::vector<Ptr<UserProfile>>& profiles, bool isRequest);
    void OnShowViewProfile(const Ptr<UserProfile>& profile);
    void OnEditClickEvent(const Ptr<ProfileElementViewModel>& row);
    void OnLoadEvent();
    void OnLoadFinished();
    void EditTitle(const std::string& title);
    void OnTarget(Command ProfileElementViewModel::* command);
    void SelectTab(int tab);

    /// The service whose lists the panel watches.
    Ptr<::ClubService> _watched;
    std::string _FromPopup;
    /// What a row action found, to go back to when it is answered.
    std::optional<std::pair<LoadingStatus, OrderedMap<std::string, LoadingStatus>>> _beforeLoad;
};
