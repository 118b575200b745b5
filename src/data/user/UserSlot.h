#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"
#include "runtime/Enum.h"
#include "runtime/Property.h"

namespace Korrin::Models::DB {

enum class SlotState { RequiresPurchasing, Empty, IsFilled, IsReady, IsStocking };
DESCRIBE_ENUM(SlotState, RequiresPurchasing, Empty, IsFilled, IsReady, IsStocking)

/// An order slot of the player.
class UserSlot : public Vessa::Data::ActiveRecord<UserSlot>, public Observable {
public:
    static const SQLite::TableMapping& Schema();

    int SlotId = 0;
    /// 0 when nothing is ordered.
    DistinctProperty<int> ProductId{this, "ProductId"};
    /// The game time at which the order is ready.
    DistinctProperty<float> ReceiveTime{this, "ReceiveTime"};
    DistinctProperty<bool> RequiresPurchasing{this, "RequiresPurchasing"};

    // Not stored; UserDataService keeps them.
    /// Announces every assignment, even of the same state.
    Property<DB::SlotState> SlotState{this, "SlotState"};
    Ptr<DB::Slot> Slot;

    bool IsEmpty() const
    {
        return SlotState.Get() == DB::SlotState::RequiresPurchasing || SlotState.Get() == DB::SlotState::Empty;
    }
};

}
