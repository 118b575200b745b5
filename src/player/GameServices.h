#pragma once

#include "runtime/Ptr.h"

class IMainMenu;

namespace Korrin::Services {
class AdsOfferService;
class ContestService;
class FurnitureService;
class MysteryService;
class QoxaBundleUpdateService;
class QoxaGooglePlayGameServices;
class QuestService;
}

/// The services that the player's data calls on. The data is open before they exist, and tools use it without
/// them, so each of these may be empty.
namespace GameServices {

Ptr<Korrin::Services::AdsOfferService> AdsOffers();
Ptr<Korrin::Services::QoxaBundleUpdateService> Bundles();
Ptr<Korrin::Services::ContestService> Contests();
Ptr<Korrin::Services::FurnitureService> Furniture();
Ptr<Korrin::Services::QoxaGooglePlayGameServices> GamePlatform();
Ptr<IMainMenu> MainMenu();
Ptr<Korrin::Services::MysteryService> Mystery();
Ptr<Korrin::Services::QuestService> Quests();

// Without a game controller the player is in the first boutique and no feature is locked.
int CurrentBoutiqueId();
bool IsDailySpecialLocked();
bool IsMysteryLocked();

/// Time a named stretch for the profile log.
void StartProfile(const std::string& tag);
void EndProfile(const std::string& tag);

/// Whether that A/B test is running and the player is in its group "B".
bool IsInTestGroupB(const std::string& test);

}
