/*
 * Turns the presses on a member or request row into calls to the club, profile and social
 * services, and reports back through the callbacks set on the row. A title change, a kick and a
 * change of leader announce a load, ask the server and announce the end of the load with its
 * answer. Accepting or declining a request takes the row out without waiting for the outcome. The
 * answers publish an update under the id of the row's club, so `ClubInfo` has to be set as well as
 * `Profile`.
 */
#include "features/clubs/ProfileElementViewModel.h"

#include "features/clubs/ChatService.h"
#include "features/clubs/ClubJoinRequests.h"
#include "features/clubs/ClubService.h"
#include "features/clubs/FilterService.h"
#include "foundation/preferences/Preferences.h"
#include "kits/widgets/text/Markup.h"
#include "net/NetworkThreads.h"
#include "runtime/formats/Json.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <fmt/format.h>

using Korrin::Services::QoxaGoogleAnalyticsService;

// Reads the level from the row's profile, so `Profile` must be set before any action runs.
void ProfileElementViewModel::LogEvent(const std::string& name) const
{
    QoxaGoogleAnalyticsService::Instance()->LogSocialWithLevelEvent(name, Profile->UserLevel());
}

void ProfileElementViewModel::StartLoad()
{
    if (OnLoadEvent)
        OnLoadEvent();
}

void ProfileElementViewModel::FinishLoad()
{
    if (OnLoadFinished)
        OnLoadFinished();
}

void ProfileElementViewModel::DoViewProfile()
{
    LogEvent("View_Others_Profile");
    // The panel itself shows the own profile for the player's own row.
    if (OnShowViewProfile)
        OnShowViewProfile(Profile);
}

void ProfileElementViewModel::DoEdit(Vector3 position)
{
    // Stored before the callback, which receives the row itself and can read the place from it.
    EditButtonPosition = position;
    if (OnEditClickEvent)
        OnEditClickEvent(Self(this));
}

// Checks the title before anything changes, then shows the new one while the server is still being
// asked. The refusals return ahead of `StartLoad`, so they owe no `FinishLoad`.
void ProfileElementViewModel::DoEditTitle(const std::string& title)
{
    // Held apart from the property, so that a late answer restores the title on the profile that
    // was edited even if the row has been given another one.
    const Ptr<UserProfile> profile = Profile;
    if (title == profile->club_title)
        return;
    const int length = Strings::Length(title);
    if (length > DynamoDBService::MAX_MEMBER_TITLE_LIMIT) {
        // The profile has not changed, but the notice makes the cell fill itself again and show
        // the kept title.
        Profile.Notify();
        ShowAlert(AlertFactory::CreateAttentionAlert(
            fmt::format(ClubService::OverCharacterLimitText, DynamoDBService::MAX_MEMBER_TITLE_LIMIT, length)));
        return;
    }
    if (!FilterService::IsValidString(title)) {
        Profile.Notify();
        ShowAlert(AlertFactory::CreateAttentionAlert("Please try a different title."));
        return;
    }
    const std::string previous = profile->club_title;
    profile->club_title = title;
    // Writing a field inside the profile does not assign the property, so the watchers have to be
    // told by hand.
    Profile.Notify();
    StartLoad();
    DynamoDBService::UpdateUserTitle(*profile,
                                     Weak(this, [this, profile, previous](LoadingStatus status, const std::string&) {
                                         if (status == LoadingStatus::SUCCESS) {
                                             LogEvent("Edit_Title");
                                             ClubJoinRequests::PublishUpdate(ClubInfo->ClubId);
                                         } else {
                                             // The server kept the old title, so the row shows it again.
                                             profile->club_title = previous;
                                             Profile.Notify();
                                         }
                                         FinishLoad();
                                     }));
}

void ProfileElementViewModel::DoKick()
{
    // Has to come before the call: `LeaveClub` may answer inside it, and the end of the load would
    // then be announced ahead of its start.
    StartLoad();
    ClubService()->LeaveClub(Profile, Weak(this, [this](LoadingStatus status, const Ptr<UserProfile>& profile) {
                                 if (status == LoadingStatus::SUCCESS) {
                                     LogEvent("Kick_User");
                                     ClubJoinRequests::PublishUpdate(ClubInfo->ClubId);
                                     ChatService()->SendLeaveClub(profile);
                                     StatisticsService()->LogClubMemberStatus(ClubInfo->ClubId, ClubInfo->ClubMember,
                                                                              ClubInfo->ClubMaxMember, true);
                                 }
                                 FinishLoad();
                             }));
}

// Builds the list afresh from the service's requests instead of editing the stored one. Empty
// entries are skipped, and every entry with this row's user id is left out.
void ProfileElementViewModel::ForgetRequest()
{
    Json ids = Json::List();
    for (const auto& request : ClubService()->MyClubRequestList.Get())
        if (request && request->user_id != Profile->user_id)
            ids.Add(request->user_id);
    Vessa::IO::Preferences::Instance()->SetArrayList(ClubService::NEW_REQUEST_PREF_KEY, ids);
}

// Raises the member count and hides the row straight away; the answer then either confirms the
// join or takes the count back by one.
void ProfileElementViewModel::DoAccept()
{
    const auto clubs = ClubService();
    // The leading `::` is needed because the row's own `ClubInfo` field hides the type. The
    // lambdas keep this pointer, since another call of `ClubService()` can return a service with a
    // different club object.
    const Ptr<::ClubInfo> own = clubs->MyClubInfo;
    const int members = TryParseInt(own->ClubMember).value_or(0);
    // A club at its limit takes nobody more.
    if (members >= TryParseInt(own->ClubMaxMember).value_or(0)) {
        ShowAlert(AlertFactory::CreateAttentionAlert("Club is full"));
        return;
    }
    clubs->JoinClub(
        Profile,
        Weak(this, [this, own](LoadingStatus status, const Ptr<UserProfile>& profile, const std::string& message) {
            // Handled on the main thread because it changes the club and opens an alert. The
            // refusal counts on the raise at the end of `DoAccept` having been made: 12 members
            // become 13 there and 12 again here.
            Vessa::Net::HandToMainThread(Weak(this, [this, own, status, profile, message] {
                const int count = TryParseInt(own->ClubMember).value_or(0);
                if (status == LoadingStatus::SUCCESS) {
                    LogEvent("Accept_User");
                    ForgetRequest();
                    ClubJoinRequests::PublishUpdate(ClubInfo->ClubId);
                    ChatService()->SendJoinClub(profile);
                    StatisticsService()->LogClubMemberStatus(own->ClubId, own->ClubMember, own->ClubMaxMember, false);
                    return;
                }
                own->ClubMember = std::to_string(count - 1);
                ClubJoinRequests::PublishUpdate(ClubInfo->ClubId);
                // The reason comes from outside the game's own texts, so it is escaped before the
                // alert shows it.
                ShowAlert(AlertFactory::CreateAttentionAlert(Ui::StyledText::Escape(message)));
            }));
        }));
    own->ClubMember = std::to_string(members + 1);
    Removed = true;
    if (OnRequestChanged)
        OnRequestChanged();
}

void ProfileElementViewModel::DoDeny()
{
    const auto clubs = ClubService();
    // The status is not looked at: the log entry, the forgotten request and the update follow
    // whatever the answer is.
    clubs->RejectJoinClub(Profile, clubs->MyClubInfo, Weak(this, [this](LoadingStatus, const Ptr<UserProfile>&) {
                              LogEvent("Deline_User");
                              ForgetRequest();
                              ClubJoinRequests::PublishUpdate(ClubInfo->ClubId, true);
                          }));
    Removed = true;
    if (OnRequestChanged)
        OnRequestChanged();
}

// Hands the lead from the player to this row's member. Nothing changes locally until the server
// has agreed.
void ProfileElementViewModel::DoMakeLeader()
{
    StartLoad();
    ClubService()->MakeLeader(
        DynamoDBService::MyUserProfile(), Profile, Weak(this, [this](LoadingStatus status, const std::string& message) {
            Vessa::Net::HandToMainThread(Weak(this, [this, status, message] {
                // Comes before the status is tested, so the load ends on failure too.
                FinishLoad();
                if (status != LoadingStatus::SUCCESS) {
                    ShowAlert(AlertFactory::CreateAttentionAlert(ClubService::FailureText));
                    // The player sees only the fixed failure text; the server's own message goes
                    // to the statistics.
                    StatisticsService()->LogSocialErrorMsg("DoMakeLeader", std::vector<std::string>{message});
                    return;
                }
                LogEvent("Change_Leader");
                ClubJoinRequests::PublishUpdate(ClubInfo->ClubId);
                ChatService()->SendChangeLeader(Profile);
                ShowAlert(AlertFactory::CreateCustomAlert(
                    "Leader Change!",
                    fmt::format("{0} become the new leader of {1}!", Ui::StyledText::Escape(Profile->user_display_name),
                                Ui::StyledText::Escape(ClubService()->MyClubInfo->ClubDisplayName))));
                // Changes the player's profile in memory, so that it no longer names the old
                // position once the lead has gone to someone else.
                DynamoDBService::MyUserProfile()->club_position = "Member";
            }));
        }));
}
