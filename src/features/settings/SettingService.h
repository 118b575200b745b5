#pragma once

#include "data/Rows.h"
#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <optional>
#include <vector>

class UserDataService;

namespace Korrin::Services {

/// The links to the players' style groups that the settings list. The game controller makes the one instance.
class SettingService : public Object {
public:
    explicit SettingService(const Ptr<::UserDataService>& userDataService) : UserDataService(userDataService) {}

    Ptr<::UserDataService> UserDataService;

    /// Read once and kept: rows added later are not seen.
    const std::vector<Ptr<DB::StyleGroup>>& StyleGroupTypeList();
    /// None when no row has the id.
    Ptr<DB::StyleGroup> GetStyleGroupById(int id);

private:
    std::optional<std::vector<Ptr<DB::StyleGroup>>> _styleGroups;
};

}
