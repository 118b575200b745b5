/*
 * Keeps the player's join requests in step between the own profile, the club service and the
 * club's chat channel. AddRequest and RemoveRequest edit the id list in the profile, while Send
 * and Withdraw talk to the service and then announce the outcome through PublishUpdate. Callers
 * note a request before Send, which takes it back on refusal, and remove it themselves before
 * Withdraw.
 */
#include "features/clubs/ClubJoinRequests.h"

#include "controller/GameController.h"
#include "features/clubs/ChatInfo.h"
#include "features/clubs/ChatService.h"
#include "features/clubs/ClubService.h"
#include "net/NetworkThreads.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/mainmenu/IStatusBar.h"

#include "runtime/Log.h"
#include <algorithm>

namespace ClubJoinRequests {

namespace {

// Looked up on each call, since the info panel can replace the own profile object; a reference
// kept across that would still point into the old profile.
std::vector<std::string>& Requests()
{
    return DynamoDBService::MyUserProfile()->request_club_ids;
}

}

// Appends without looking for the id, so a club may be noted twice.
void AddRequest(const std::string& clubId)
{
    Requests().push_back(clubId);
}

bool RemoveRequest(const std::string& clubId)
{
    auto& ids = Requests();
    const auto found = std::ranges::find(ids, clubId);
    if (found == ids.end())
        return false;
    // Erases the first match and leaves any further one: two notes of a club become one, and
    // IsRequested still holds.
    ids.erase(found);
    return true;
}

bool IsRequested(const ClubInfo& club)
{
    return std::ranges::find(Requests(), club.ClubId) != Requests().end();
}

void PublishUpdate(const std::string& clubId, bool isRejectJoinClub)
{
    const auto notice = New<ChatInfo>();
    notice->MessageType = ChatType::UPDATE_CLUB;
    notice->IsRejectJoinClub = isRejectJoinClub;
    BaseViewModel::ChatService()->PublishSingleMsg(clubId, notice);
}

void Send(const Ptr<ClubInfo>& club, std::function<void()> settled, std::function<void(const std::string&)> refused)
{
    const auto reply = [club, settled, refused](LoadingStatus status, const Ptr<UserProfile>&,
                                                const std::string& message) {
        // Everything that follows touches view models, chat and the profile, so it is moved to the
        // main thread whichever thread the answer came on.
        Vessa::Net::HandToMainThread([club, settled, refused, status, message] {
            // Runs before the status is looked at, so the caller's waiting state ends on success
            // and on refusal alike.
            if (settled)
                settled();
            if (status == LoadingStatus::SUCCESS) {
                BaseViewModel::ChatService()->SubscribeChannel(club->ClubId, [](const Ptr<ChatInfo>& answer) {
                    if (const auto game = GameController::Instance(); game && game->StatusBar())
                        game->StatusBar()->OnRequestingClubJoined(answer);
                });
                PublishUpdate(club->ClubId);
                return;
            }
            // Taken back before `refused` runs, because AskToJoin redraws the club there and must
            // find it no longer requested.
            RemoveRequest(club->ClubId);
            if (refused)
                refused(message);
            Log::Info("Not Joinning Club");
        });
    };
    BaseViewModel::ClubService()->RequestJoinClub(DynamoDBService::MyUserProfile(), club, reply);
}

// TakeBackRequest has removed one note before calling this, so the removal here catches the
// second; with none left it does nothing.
void LeaveChannel(const std::string& clubId)
{
    BaseViewModel::ChatService()->UnSubscribeChannel(clubId);
    // A request noted twice is taken back whole.
    RemoveRequest(clubId);
}

void Withdraw(const Ptr<ClubInfo>& club, std::function<void()> settled)
{
    BaseViewModel::ClubService()->RejectJoinClub(DynamoDBService::MyUserProfile(), club,
                                                 [club, settled](LoadingStatus, const Ptr<UserProfile>&) {
                                                     if (settled)
                                                         settled();
                                                     // The status is ignored, so the reject notice goes
                                                     // out even when the service reports FAIL.
                                                     PublishUpdate(club->ClubId, true);
                                                 });
}

}
