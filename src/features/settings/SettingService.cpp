/*
 * Serves style groups from a list that is read from the user data on first use; lookups by id scan
 * that list.
 */
#include "features/settings/SettingService.h"

#include "data/contests/StyleGroup.h"
#include "foundation/sqlite/TableQuery.h"
#include "player/UserDataService.h"

namespace Korrin::Services {

const std::vector<Ptr<DB::StyleGroup>>& SettingService::StyleGroupTypeList()
{
    // An empty table counts as read too, so it is not queried again.
    if (!_styleGroups)
        _styleGroups = UserDataService->Table<DB::StyleGroup>().ToList();
    return *_styleGroups;
}

Ptr<DB::StyleGroup> SettingService::GetStyleGroupById(int id)
{
    for (const auto& group : StyleGroupTypeList()) {
        if (group->StyleGroupId == id)
            return group;
    }
    return nullptr;
}

}
