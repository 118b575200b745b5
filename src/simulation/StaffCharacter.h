#pragma once

#include "simulation/QoxaCharacter.h"

class StaffTask;
class UserDataService;

namespace Korrin::Services {

/// The player's avatar or a member of staff, born in its saved outfit. It never wears what the boutique excludes.
class StaffCharacter : public QoxaCharacter {
public:
    StaffCharacter(const Ptr<DB::UserCharacter>& userCharacter, const Spawner& spawner,
                   Handle<AssetVornService> packages, const Ptr<::UserDataService>& player, Quality quality,
                   bool compressBodyTexture = false);

    Ptr<DB::UserCharacter> UserCharacter;
    ItemList DefaultItems;

    /// Without what the boutique excludes.
    Vessa::Vorn::CosmeticPart SyncItems(const ItemList& items, bool refreshAllMaterial) override;
    /// What of an outfit staff wear in the boutique: no bag, purse or prop.
    static ItemList WornInBoutique(ItemList items);

    /// The tasks to offer it next, in order.
    void SetStaffTasks(std::vector<Ptr<StaffTask>> tasks);
    /// Empty once the tasks are used up.
    Ptr<StaffTask> GetNextStaffTask();

private:
    std::vector<Ptr<StaffTask>> _tasks;
    size_t _nextTask = 0;
};

}
