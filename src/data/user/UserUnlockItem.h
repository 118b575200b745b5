/*
 * Describes an owned element by its type name and its id within that type, along with the dates
 * and counter that its update methods maintain. The row has a separate key of its own, since an id
 * alone does not tell an item from a pose.
 */
#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "data/UnlockType.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

/// An element that the player owns. Its dates are in UTC.
class UserUnlockItem : public Vessa::Data::ActiveRecord<UserUnlockItem>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int UserUnlockItemId = 0;
    /// An unlock type name.
    DistinctProperty<std::string> UnlockType{this, "UnlockType"};
    DistinctProperty<int> UnlockId{this, "UnlockId"};
    DistinctProperty<DateTime> DressupLastUpdateGameTime{this, "DressupLastUpdateGameTime"};
    DistinctProperty<DateTime> OrderDecorateLastUpdateGameTime{this, "OrderDecorateLastUpdateGameTime"};
    DistinctProperty<DateTime> LastSubmitedGameTime{this, "LastSubmitedGameTime"};
    // Goes up by one with each submission, whatever the contest.
    DistinctProperty<int> SubmitedCount{this, "SubmitedCount"};
    DistinctProperty<int> LastSubmitedContestId{this, "LastSubmitedContestId"};

    // Each of these saves the row.
    void UpdateDressupLastUpdateGameTime();
    void UpdateOrderDecorateLastUpdateGameTime();
    void UpdateSubmitedGameTimeAndCount(int contestId);
    // Sets LastSubmitedGameTime to the smallest DateTime, which then stands for no submission
    // time.
    void ResetSubmitedGameTime();

    // UnlockType is stored as text, so convert with these two when comparing it with the enum.
    static std::string GetUnlockType(UnlockTypeEnum type) { return UnlockTypeName(type); }
    static UnlockTypeEnum GetUnlockTypeEnum(std::string_view name) { return UnlockTypeOf(name); }
};

}
