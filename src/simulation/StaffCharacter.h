#pragma once

#include "simulation/QoxaCharacter.h"

class UserDataService;

namespace Korrin::Services {

/// The player's avatar or a member of staff, born in its saved outfit. It never wears what the boutique excludes.
class StaffCharacter : public QoxaCharacter {
public:
    StaffCharacter(const Ptr<DB::UserCharacter>& userCharacter, const Spawner& spawner,
                   Handle<AssetVornService> packages, const Ptr<::UserDataService>& player, Quality quality);

    Ptr<DB::UserCharacter> UserCharacter;
    ItemList DefaultItems;

    Vessa::Vorn::CosmeticPart SyncItems(const ItemList& items, bool refreshAllMaterial) override;
};

}
