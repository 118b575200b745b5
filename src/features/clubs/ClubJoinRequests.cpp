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

std::vector<std::string>& Requests()
{
    return DynamoDBService::MyUserProfile()->request_club_ids;
}

bool RemoveOne(const std::string& clubId)
{
    auto& ids = Requests();
    const auto found = std::ranges::find(ids, clubId);
    if (found == ids.end())
        return false;
    ids.erase(found);
    return true;
}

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

void Send(const Ptr<ClubInfo>& club, std::function<void(bool, const std::string&)> answered)
{
    Requests().push_back(club->ClubId);
    const auto reply = [club, answered](LoadingStatus status, const Ptr<UserProfile>&, const std::string& message) {
        Vessa::Net::HandToMainThread([club, answered, status, message] {
            const bool accepted = status == LoadingStatus::SUCCESS;
            if (accepted) {
                BaseViewModel::ChatService()->SubscribeChannel(club->ClubId, [](const Ptr<ChatInfo>& answer) {
                    if (const auto game = GameController::Instance(); game && game->StatusBar())
                        game->StatusBar()->OnRequestingClubJoined(answer);
                });
                PublishUpdate(club->ClubId);
            } else {
                RemoveOne(club->ClubId);
                Log::Info("Not Joinning Club");
            }
            if (answered)
                answered(accepted, message);
        });
    };
    BaseViewModel::ClubService()->RequestJoinClub(DynamoDBService::MyUserProfile(), club, reply);
}

void Withdraw(const Ptr<ClubInfo>& club, std::function<void()> answered)
{
    // A request sent twice is taken back whole.
    while (RemoveOne(club->ClubId)) {
    }
    BaseViewModel::ChatService()->UnSubscribeChannel(club->ClubId);
    BaseViewModel::ClubService()->RejectJoinClub(DynamoDBService::MyUserProfile(), club,
                                                 [club, answered](LoadingStatus, const Ptr<UserProfile>&) {
                                                     PublishUpdate(club->ClubId, true);
                                                     if (answered)
                                                         answered();
                                                 });
}

}
