#include "features/seasonpass/TimedFeature.h"

#include "data/user/UserData.h"
#include "player/UserDataService.h"

namespace SeasonPass {

Ptr<DB::UserData> Player()
{
    const auto player = UserDataService::Instance();
    return player ? player->UserData() : nullptr;
}

}
