#pragma once

#include "player/UserDataService.h"

/// The player data service with a fixed draw of style tags, for tests that need the same tags every time.
class DogUserDataService : public UserDataService {
public:
    using UserDataService::UserDataService;

    /// "cute", "casual" and "classy", each with score 0.
    RowList<DB::StyleTag> GetRandomAssetTags() override;
};
