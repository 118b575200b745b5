#pragma once

#include "data/Rows.h"
#include "runtime/Property.h"
#include "runtime/time/DateTime.h"

class FurnitureViewModel;

/// One kind of booster in the player's hands; also the light description of a booster reward.
class QoxaBooster : public Object, public Observable {
public:
    explicit QoxaBooster(int boosterId) : BoosterId(boosterId) {}

    const int BoosterId;
    Property<int> Quantity{this, "Quantity"};
    /// Kept in the save for its format; never set.
    bool IsActive = false;
    DateTime EndDate = DateTime::MinValue();
    /// The earliest time of the next video for this kind.
    DateTime NextAdDate;
    /// The midnight at which the video chances fill up again.
    DateTime ResetChanceDate;
    /// Videos still to watch for this kind before the refill; may go below 0.
    int EarnChance = 0;

    /// What a single booster is aimed at; not kept, and let go with the screen that set it.
    WeakPtr<DB::UserSlot> TargetSlot;
    WeakPtr<FurnitureViewModel> TargetFurniture;

    /// The kind's row; none for an id that the game data lacks.
    Ptr<DB::Booster> Booster() const;
    /// A kind above 6 is used the moment it is gained.
    bool IsUseDirectly() const { return BoosterId > 6; }
    /// The sprite of the booster atlas.
    std::string IconName() const;
    /// "-15m" or "-30%".
    std::string GetBonusText() const;
    bool IsVideo() const;

    void Add(int amount) { Quantity = Quantity + amount; }
    Ptr<QoxaBooster> SetSlot(const Ptr<DB::UserSlot>& slot);
    Ptr<QoxaBooster> SetFurniture(const Ptr<FurnitureViewModel>& furniture);

    /// Applies one booster and takes it from the quantity. Only the booster service calls it.
    void Use();
};
