/*
 * Gives timed features their access to the player's row and to the remote switches, both of which
 * may be absent.
 */
#include "features/seasonpass/TimedFeature.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "player/UserDataService.h"
#include "services/platform/FirebaseRemoteConfigService.h"

namespace SeasonPass {

Ptr<DB::UserData> Player()
{
    const auto player = UserDataService::Instance();
    return player ? player->UserData() : nullptr;
}

void OnRemoteSwitches(Object* owner, std::function<void(GameController& game)> switched)
{
    const auto game = GameController::Instance();
    if (!game || !game->FirebaseRemoteConfigService)
        return;
    game->FirebaseRemoteConfigService->Init(
        Weak(owner, [switched = std::move(switched)](FirebaseRemoteConfigService::Status) {
            // The game is looked up again, because it may have gone between the request and this
            // answer.
            const auto game = GameController::Instance();
            if (game && game->FirebaseRemoteConfigService)
                switched(*game);
        }));
}

}
