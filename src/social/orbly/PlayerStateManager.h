#pragma once

#include "runtime/formats/Json.h"
#include "social/orbly/CrossPromoRecords.h"

#include <map>

namespace Vessa::Orbly {

/// The player's progress in each app of the family, as the social server tells it.
class PlayerStateManager {
public:
    using Record = ::Orbly::Models::DB::PlayerStateRecord;

    static PlayerStateManager& Instance();

    int LastestUpdate() const { return _lastestUpdate; }
    Ptr<Record> GetPlayerStateByApp(int appId) const;
    void Update(const Json& table, bool onlyDoTheFirstOne);
    /// Forgets every record, also in the social database.
    void ResetAllData();

private:
    PlayerStateManager();

    std::map<int, Ptr<Record>> _records;
    int _lastestUpdate = 0;
};

}
