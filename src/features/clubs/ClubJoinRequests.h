#pragma once

#include "features/clubs/ClubInfo.h"
#include "runtime/Ptr.h"
#include "ui/framework/interaction/AlertFactory.h"

#include <functional>
#include <string>

/// The player's requests to join clubs, as the search rows and the info panel send and withdraw them. The requests
/// are kept in the player's own profile (`request_club_ids`), and each is announced on the club's chat channel.
namespace ClubJoinRequests {

bool IsRequested(const ClubInfo& club);

/// Notes the request at once; `answered` runs on the main thread, after a refused request has been taken back.
void Send(const Ptr<ClubInfo>& club, std::function<void(bool accepted, const std::string& message)> answered);

/// Takes the request back at once; `answered` runs whatever the club server says.
void Withdraw(const Ptr<ClubInfo>& club, std::function<void()> answered);

/// A notice on the club's channel that its data or members changed.
void PublishUpdate(const std::string& clubId, bool isRejectJoinClub = false);

/// The join button of a view model with the properties `ClubInfo` and `IsPending`: the club redraws as asked at once,
/// and again as before, with the server's word, when the request is refused.
template <class Owner> void AskToJoin(Owner* owner)
{
    owner->IsPending = true;
    Send(owner->ClubInfo.Get(), Weak(owner, [owner](bool accepted, const std::string& message) {
             owner->IsPending = false;
             if (accepted)
                 return;
             owner->ClubInfo.Notify();
             owner->ShowAlert(AlertFactory::CreateAttentionAlert(message));
         }));
    owner->ClubInfo.Notify();
}

/// Its withdraw button.
template <class Owner> void TakeBackRequest(Owner* owner)
{
    owner->IsPending = true;
    Withdraw(owner->ClubInfo.Get(), Weak(owner, [owner] { owner->IsPending = false; }));
    owner->ClubInfo.Notify();
}

}
