#pragma once

#include "runtime/formats/Json.h"
#include "social/orbly/CrossPromoRecords.h"

#include <map>

namespace Vessa::Orbly {

template <class T> class OfTheRun;

/// The player's progress in each app of the family, as the social server tells it.
class PlayerStateManager {
public:
    using Record = ::Orbly::Models::DB::PlayerStateRecord;

    static PlayerStateManager& Instance();

    int LastestUpdate() const { return _lastestUpdate; }
    void SetLastestUpdate(int stamp) { _lastestUpdate = stamp; }
    Ptr<Record> GetPlayerStateRecord(int psrId) const;
    /// The record that last came for the app; of the stored ones, the first.
    Ptr<Record> GetPlayerStateRecordByAppId(int appId) const;
    void Update(const Json& table, bool onlyDoTheFirstOne);
    /// Deletes every record from the social database; those in memory stay until the next start.
    void ResetAllData();

private:
    friend class OfTheRun<PlayerStateManager>;
    PlayerStateManager();

    std::map<int, Ptr<Record>> _records;
    std::map<int, int> _appsPlayerStateList;
    int _lastestUpdate = 0;
};

}
