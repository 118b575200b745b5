/*
 * Drives the panel of one club: it loads the club with its member and request lists, turns the
 * profiles into rows, and carries out row actions and navigation. With a club id, Init asks the
 * service and OnClubFound then requests both lists; without one, Init watches the lists the
 * service already holds. Both ways end in MemberLoaded and RequestLoaded, which record their
 * result in StatusList and let CheckLoadFinish decide on LoadStatus. Leaving goes through DoClose
 * and Dispose, which both read _FromPopup, so a method that sets it must do so before closing.
 */
#include "features/clubs/ClubInfoPanelViewModel.h"

#include "controller/GameController.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubJoinRequests.h"
#include "features/clubs/ClubService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;

namespace {

// To be called while GameController and its popup queue exist.
Korrin::Services::QueuePopupService& Queue()
{
    return *GameController::Instance()->QueuePopupService;
}

}

bool ClubInfoPanelViewModel::CanJoinClub()
{
    const auto data = UserDataService();
    const auto level = TryParseInt(data->GetGeneralConfigValue(DB::GeneralConfigType::SocialJoinClubLevel));
    // A configured level that does not parse as a number refuses the join. With "10" configured,
    // level 10 may join and level 9 may not.
    return level && data->UserData()->UserLevel >= *level;
}

// Rows marked Removed stay in the list, so its size would count too many: five rows with two
// removed give 3.
int ClubInfoPanelViewModel::RequestCount() const
{
    return static_cast<int>(
        std::ranges::count_if(*ClubRequestList.Get(), [](const auto& row) { return !row->Removed; }));
}

void ClubInfoPanelViewModel::Init(Params param)
{
    QoxaGoogleAnalyticsService::Instance()->LogScreen("SocialClubInfo");
    // Both entries must exist before the first list arrives. CheckLoadFinish looks at the entries
    // present, so a list without one could not hold back the finish.
    StatusList = {{"MemberStatus", LoadingStatus::IDLE}, {"RequestStatus", LoadingStatus::IDLE}};
    const auto game = GameController::Instance();
    if (game->CharacterService && game->CharacterService->CanSelectCharacter)
        game->CharacterService->HideCharacters();

    Parameter = std::move(param);
    const auto clubs = ClubService();
    if (Parameter.clubId == clubs->MyClubInfo->ClubId) {
        IsMember = true;
        IsLeader = DynamoDBService::MyUserProfile()->IsLeader();
    }
    if (!Parameter.clubId.empty()) {
        // Set before the call because the service may answer inside it, as ClubService does here;
        // set afterwards, it could overwrite the result.
        LoadStatus = LoadingStatus::LOADING;
        clubs->GetClubById(Parameter.clubId, Weak(this, &ClubInfoPanelViewModel::OnClubFound));
    } else {
        // The watchers below read the service through this member, so it is set first.
        _watched = clubs;
        AddDisposable(clubs->MyClubInfo.Watch(Weak(this, [this] { ClubInfo = _watched->MyClubInfo; })));
        AddDisposable(clubs->MyClubMemberList.Watch(
            Weak(this, [this] { MemberLoaded(LoadingStatus::SUCCESS, _watched->MyClubMemberList); })));
        AddDisposable(clubs->MyClubRequestList.Watch(
            Weak(this, [this] { RequestLoaded(LoadingStatus::SUCCESS, _watched->MyClubRequestList); })));
        // The club comes before the lists: CreateViewModel hands it to each row, and MemberLoaded
        // updates the member count on it when it is set.
        ClubInfo = clubs->MyClubInfo;
        // The lists already held are passed in as SUCCESS, so after the second one CheckLoadFinish
        // ends the loading without a server call.
        MemberLoaded(LoadingStatus::SUCCESS, clubs->MyClubMemberList);
        RequestLoaded(LoadingStatus::SUCCESS, clubs->MyClubRequestList);
    }
    // Each tab change is mirrored into GameController, from where the last line of Init picks the
    // starting tab, so the choice outlives this panel.
    AddDisposable(ClubInfoTab.Watch(Weak(this, [this] {
        if (const auto game = GameController::Instance())
            game->SelectClubRequest = ClubInfoTab == ::ClubInfoTab::REQUEST;
    })));
    ClubInfoTab = game->SelectClubRequest ? ::ClubInfoTab::REQUEST : ::ClubInfoTab::MEMBER;
}

// The status is ignored: an empty list is what counts as not found, and it closes the panel
// through the alert. Of several clubs the first is taken.
void ClubInfoPanelViewModel::OnClubFound(LoadingStatus, const std::vector<Ptr<::ClubInfo>>& clubs)
{
    try {
        if (clubs.empty()) {
            ShowAlert(AlertFactory::CreateAttentionAlert(ClubService::FailureText), Weak(this, [this] { DoClose(); }));
            return;
        }
        // Stored before the lists are requested, since their answers build rows that take the club
        // from this property.
        ClubInfo = clubs.front();
        const auto service = ClubService();
        service->GetClubMemberByClubId(clubs.front()->ClubId, Weak(this, &ClubInfoPanelViewModel::MemberLoaded));
        service->GetClubRequestByClubId(clubs.front()->ClubId, Weak(this, &ClubInfoPanelViewModel::RequestLoaded));
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Builds a new list with one row per profile, in the same order; the caller puts it in place of
// the old list, so the old rows and their state are dropped.
Ptr<ClubInfoPanelViewModel::Rows> ClubInfoPanelViewModel::CreateRows(const std::vector<Ptr<UserProfile>>& profiles,
                                                                     bool isRequest)
{
    std::vector<Ptr<ProfileElementViewModel>> rows;
    for (const auto& profile : profiles)
        rows.push_back(CreateViewModel(profile, isRequest));
    return New<Rows>(std::move(rows));
}

// Serves both the server's answer and the watcher on the own club's list. FAIL keeps the rows
// already shown; any other status replaces them.
void ClubInfoPanelViewModel::MemberLoaded(LoadingStatus status, const std::vector<Ptr<UserProfile>>& profiles)
{
    if (status == LoadingStatus::FAIL) {
        StatusList["MemberStatus"] = LoadingStatus::FAIL;
    } else {
        // Copied, because the loop may replace the very profile the id comes from. After that the
        // own profile and the player's row share one object.
        const std::string me = DynamoDBService::MyUserProfile()->user_id;
        for (const auto& profile : profiles)
            if (profile && profile->user_id == me)
                DynamoDBService::MyUserProfile() = profile;
        // EMPTY is a valid answer with no members, so it counts as loaded; kept as EMPTY it would
        // stop CheckLoadFinish from ever seeing both lists as SUCCESS.
        StatusList["MemberStatus"] = status == LoadingStatus::EMPTY ? LoadingStatus::SUCCESS : status;
        ClubMemberList = CreateRows(profiles, false);
        if (ClubInfo.Get()) {
            // Changes the club object in place, which the property does not notice, hence the
            // Notify. Twelve profiles give "12".
            ClubInfo->ClubMember = std::to_string(profiles.size());
            ClubInfo.Notify();
        }
    }
    CheckLoadFinish();
}

void ClubInfoPanelViewModel::RequestLoaded(LoadingStatus status, const std::vector<Ptr<UserProfile>>& profiles)
{
    if (status == LoadingStatus::FAIL) {
        StatusList["RequestStatus"] = LoadingStatus::FAIL;
    } else {
        StatusList["RequestStatus"] = status == LoadingStatus::EMPTY ? LoadingStatus::SUCCESS : status;
        ClubRequestList = CreateRows(profiles, true);
    }
    CheckLoadFinish();
}

// Runs after each list arrives, in either order. SUCCESS with IDLE changes nothing, two SUCCESS
// entries finish the loading, and one FAIL leaves LoadStatus as it was.
void ClubInfoPanelViewModel::CheckLoadFinish()
{
    bool allLoaded = true;
    for (const auto& [key, status] : StatusList) {
        if (status == LoadingStatus::FAIL)
            return;
        allLoaded = allLoaded && status == LoadingStatus::SUCCESS;
    }
    if (allLoaded)
        LoadStatus = LoadingStatus::SUCCESS;
}

Ptr<ProfileElementViewModel> ClubInfoPanelViewModel::CreateViewModel(const Ptr<UserProfile>& profile, bool isRequest)
{
    auto row = New<ProfileElementViewModel>();
    row->Profile = profile;
    row->IsRequest = isRequest;
    row->ClubInfo = ClubInfo;
    row->OnShowViewProfile = Weak(this, &ClubInfoPanelViewModel::OnShowViewProfile);
    row->OnEditClickEvent = Weak(this, &ClubInfoPanelViewModel::OnEditClickEvent);
    row->OnLoadEvent = Weak(this, &ClubInfoPanelViewModel::OnLoadEvent);
    row->OnLoadFinished = Weak(this, &ClubInfoPanelViewModel::OnLoadFinished);
    // A row that marks itself as removed does not change the list property, so the panel announces
    // it for RequestCount to be read again.
    row->OnRequestChanged = Weak(this, [this] { ClubRequestList.Notify(); });
    // Clears the title on the profile itself, not on the row, so every holder of that profile sees
    // it empty.
    if (isRequest)
        profile->club_title = "";
    return row;
}

// A second click on the same row clears the target, and a click on another row moves it, so there
// is at most one target.
void ClubInfoPanelViewModel::OnEditClickEvent(const Ptr<ProfileElementViewModel>& row)
{
    TargetEditProfile = TargetEditProfile.Get() == row ? nullptr : row;
}

void ClubInfoPanelViewModel::OnLoadEvent()
{
    // The state is saved on the first event alone. A second event before the finish would
    // otherwise save LOADING as the state to return to.
    if (!_beforeLoad)
        _beforeLoad.emplace(LoadStatus, StatusList);
    LoadStatus = LoadingStatus::LOADING;
    for (auto& [key, status] : StatusList)
        status = LoadingStatus::LOADING;
}

// A row's action ends the wait it began, whatever the server said.
void ClubInfoPanelViewModel::OnLoadFinished()
{
    if (!_beforeLoad)
        return;
    // The exchange empties the slot, so the next action saves a fresh state and a repeated finish
    // does nothing.
    auto [status, lists] = *std::exchange(_beforeLoad, std::nullopt);
    StatusList = std::move(lists);
    LoadStatus = status;
}

void ClubInfoPanelViewModel::EditTitle(const std::string& title)
{
    // The local pointer holds the row while its command runs, even if the command leads to the
    // target being cleared.
    if (const Ptr<ProfileElementViewModel> row = TargetEditProfile) {
        row->EditTitleCommand.Execute(title);
        TargetEditProfile = nullptr;
    }
}

// Shared by the kick, leader, accept and deny commands, which pass the row command to run as a
// member pointer. Without a target nothing happens.
void ClubInfoPanelViewModel::OnTarget(Command ProfileElementViewModel::* command)
{
    if (const Ptr<ProfileElementViewModel> row = TargetEditProfile) {
        ((*row).*command).Execute();
        TargetEditProfile = nullptr;
    }
}

void ClubInfoPanelViewModel::SelectTab(int tab)
{
    // Any number other than REQUEST falls back to the member tab: 1 gives REQUEST, 0 and 7 give
    // MEMBER.
    ClubInfoTab = tab == static_cast<int>(::ClubInfoTab::REQUEST) ? ::ClubInfoTab::REQUEST : ::ClubInfoTab::MEMBER;
}

void ClubInfoPanelViewModel::DoBackPanel()
{
    if (Strings::EqualsIgnoreCase(Parameter.PreviousState, "ClubFind")) {
        // Keeps DoClose from queueing the profile as well, and makes Dispose hand back to the
        // opener early.
        _FromPopup = "ClubInfo";
        Queue().EnqueuePopupState(QueuePopupState::ClubFind);
    } else {
        // _FromPopup is not set here, so Dispose goes on to its full teardown. If this entry is at
        // the head, DoClose adds no second one.
        Queue().EnqueuePopupState(QueuePopupState::Profile);
    }
    DoClose();
}

// Without a previous state this is a plain close; otherwise it does the same as the back button.
bool ClubInfoPanelViewModel::DoBack()
{
    if (Parameter.PreviousState.empty())
        return DoClose();
    DoBackPanel();
    return true;
}

void ClubInfoPanelViewModel::OnShowViewProfile(const Ptr<UserProfile>& profile)
{
    // Either value is non-empty, so Dispose reports it to the opener and leaves the characters
    // hidden.
    _FromPopup = Parameter.PreviousState == "ClubFind" ? "ClubFind" : "ClubInfo";
    // A profile entry already at the head now opens on this row's player.
    if (Queue().IsPopupStateAtTop(QueuePopupState::Profile)) {
        Queue().DequeuePopupState();
        Queue().EnqueuePopupStateAtFirst(QueuePopupState::Profile, profile);
    } else {
        Queue().EnqueuePopupState(QueuePopupState::Profile, profile);
    }
    DoClose();
}

void ClubInfoPanelViewModel::DoClubInfoEdit()
{
    _FromPopup = "ClubInfo";
    // A profile waiting at the head would open before the edit popup, so it is taken out first.
    if (Queue().IsPopupStateAtTop(QueuePopupState::Profile))
        Queue().DequeuePopupState();
    Queue().EnqueuePopupState(QueuePopupState::ClubInfoEdit);
    DoClose();
}

// Closing leads back to the profile unless the caller set _FromPopup to "ClubInfo", having queued
// the next popup itself, or a profile is already at the head.
bool ClubInfoPanelViewModel::DoClose()
{
    if (_FromPopup != "ClubInfo" && !Queue().IsPopupStateAtTop(QueuePopupState::Profile))
        Queue().EnqueuePopupState(QueuePopupState::Profile);
    return BaseNetworkViewModel::DoClose();
}

void ClubInfoPanelViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    // Another popup takes over here, so the chat window, the characters and the selected club id
    // are left as they are.
    if (!_FromPopup.empty()) {
        ReportToOpener(_FromPopup);
        return;
    }
    const auto game = GameController::Instance();
    // The chat flag is touched once no popup is waiting and the chat is connected. DoLeaveClub
    // clears CanPopChatWindow, which makes the flag false.
    if (game && game->QueuePopupService->QueueCount() == 0 && ChatService()->IsConnected && game->StatusBar())
        game->StatusBar()->IsOpenChat = CanPopChatWindow && CanEnqueueCallback;
    if (game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    ClubService()->SelectedClubId.clear();
    ReportToOpener();
}

void ClubInfoPanelViewModel::DoLeaveClub()
{
    ClubService()->ClubStatus = ClubService::Status::NOCLUB;
    if (const auto game = GameController::Instance(); game && game->StatusBar())
        game->StatusBar()->CloseStatusBarPopups(true);
    // Must precede DoClose, as Dispose reads it to decide whether the chat opens again.
    CanPopChatWindow = false;
    DoClose();
    // Held from before the request, so the statistics describe the club being left even if
    // MyClubInfo has been replaced by the time of the answer.
    const Ptr<::ClubInfo> own = ClubService()->MyClubInfo;
    ClubService()->LeaveClub(DynamoDBService::MyUserProfile(),
                             Keep(this, [this, own](LoadingStatus status, const Ptr<UserProfile>& profile) {
                                 // The panel has been closed by now, so the callback is wrapped in
                                 // Keep, not in the Weak used for the others. Statistics, chat
                                 // notices and the position change follow on success alone.
                                 if (status != LoadingStatus::SUCCESS) {
                                     ShowAlert(ClubService::NoConnectionAlert());
                                     return;
                                 }
                                 StatisticsService()->LogClubMemberStatus(own->ClubId, own->ClubMember,
                                                                          own->ClubMaxMember, true);
                                 QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(
                                     "Leave_Club", DynamoDBService::MyUserProfile()->UserLevel());
                                 const auto chat = ChatService();
                                 chat->SendUpdateClubInfo();
                                 chat->SendLeaveClub(profile);
                                 DynamoDBService::MyUserProfile()->club_position = "Member";
                             }));
}

void ClubInfoPanelViewModel::DoJoinRequest()
{
    ClubJoinRequests::AskToJoin(this);
}

// The panel takes back a request noted twice before it redraws, and leaves the club's channel after.
void ClubInfoPanelViewModel::DoResquestCancel()
{
    const auto club = ClubInfo.Get();
    // The result tells whether a second note is worth looking for. With the id noted twice both
    // go, so IsRequested is already false when Notify redraws.
    if (ClubJoinRequests::RemoveRequest(club->ClubId))
        ClubJoinRequests::RemoveRequest(club->ClubId);
    ClubInfo.Notify();
    ChatService()->UnSubscribeChannel(club->ClubId);
    // Set before Withdraw, because ClubService answers inside the call; set afterwards, it would
    // stay true.
    IsPending = true;
    ClubJoinRequests::Withdraw(club, Weak(this, [this] { IsPending = false; }));
}
