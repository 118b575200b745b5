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

/// Notes the request in the player's profile.
void AddRequest(const std::string& clubId);

/// Takes one note of the request out of the player's profile; false when there was none.
bool RemoveRequest(const std::string& clubId);

/// Asks the club server; on the main thread, `settled` runs first, then a refused request is taken back and `refused`
/// runs with the server's word.
void Send(const Ptr<ClubInfo>& club, std::function<void()> settled, std::function<void(const std::string&)> refused);

/// Leaves the club's channel and takes back a request noted twice.
void LeaveChannel(const std::string& clubId);

/// Tells the club server; `settled` runs whatever it says, before the reject notice goes out.
void Withdraw(const Ptr<ClubInfo>& club, std::function<void()> settled);

/// A notice on the club's channel that its data or members changed.
void PublishUpdate(const std::string& clubId, bool isRejectJoinClub = false);

/// The join button of a view model with the properties `ClubInfo` and `IsPending`: the club redraws as asked at once,
/// and again as before, with the server's word, when the request is refused.
template <class Owner> void AskToJoin(Owner* owner)
{
    const auto club = owner->ClubInfo.Get();
    AddRequest(club->ClubId);
    owner->ClubInfo.Notify();
    owner->IsPending = true;
    Send(club, Weak(owner, [owner] { owner->IsPending = false; }), Weak(owner, [owner](const std::string& message) {
             owner->ClubInfo.Notify();
             owner->ShowAlert(AlertFactory::CreateAttentionAlert(message));
         }));
}

/// Its withdraw button.
template <class Owner> void TakeBackRequest(Owner* owner)
{
    const auto club = owner->ClubInfo.Get();
    RemoveRequest(club->ClubId);
    owner->ClubInfo.Notify();
    LeaveChannel(club->ClubId);
    owner->IsPending = true;
    Withdraw(club, Weak(owner, [owner] { owner->IsPending = false; }));
}

}
