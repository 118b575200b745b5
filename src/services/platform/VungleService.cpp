/*
 * Stores the placement ids and writes two ad events to the log, without starting an ad.
 */
#include "services/platform/VungleService.h"

#include "runtime/Log.h"
#include "runtime/Value.h"

namespace Vessa::Services {

// The app id is not used, and isAdInited changes when OnInitializeEvent is called, not here.
void VungleService::Init(const std::string&, std::vector<std::string> placementIds)
{
    PlacementIds = std::move(placementIds);
}

void VungleService::OnAdStartedEvent(const std::string& placementID)
{
    Log::Info("{}", "Ad " + placementID + " is starting!  Pause your game  animation or sound here.");
}

void VungleService::adPlayableEvent(const std::string& placementID, bool adPlayable)
{
    Log::Info("placementID:{0},adPlayable:{1}", placementID, Value(adPlayable));
}

}
