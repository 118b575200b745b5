#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"
#include "runtime/time/TimeSpan.h"

namespace Korrin::Services {

class ContestService : public Object {
public:
    const OrderedMap<int, Ptr<DB::Contest>>& ContestDictionary() { return _contests; }
    TimeSpan MaxDressupObjCountdownTime() const { return TimeSpan::FromDays(30); }

    const OrderedMap<int, Ptr<DB::UserContest>>& UserContestDictionary() { return _userContests; }
    int ServerTime() const { return 0; }
    static int GetScore(int, int, int) { return 0; }

private:
    OrderedMap<int, Ptr<DB::UserContest>> _userContests;
    OrderedMap<int, Ptr<DB::Contest>> _contests;
};

}
