#pragma once

#include "runtime/Ptr.h"

#include <functional>
#include <string>

class ClubInfo;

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

}
