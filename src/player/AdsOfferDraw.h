#pragma once

class UserDataService;

namespace Korrin::Services {
class AdsOfferService;
}

/// Draws the next reward for watching a video, by the weights of the game data, and hands it to the offer service.
/// False when the data yields none.
bool DrawNextAdsOffer(UserDataService& data, Korrin::Services::AdsOfferService& offers);
