#pragma once

#include "data/Rows.h"
#include "runtime/Ptr.h"

#include <vector>

enum class CurrencyType;

namespace Korrin::Services {
class QoxaCharacter;
class QoxaFurniture;
class StaffCharacter;
}

/// What the player does, for the features that count it. A listener overrides the events that it wants.
class IGameEvent {
public:
    using Character = Ptr<Korrin::Services::QoxaCharacter>;
    using Furniture = Ptr<Korrin::Services::QoxaFurniture>;

    virtual ~IGameEvent() = default;

    virtual void EnterContest(const Ptr<DB::Contest>&) {}
    virtual void VoteContest(const Ptr<DB::Contest>&) {}
    virtual void GetContestReward(const Ptr<DB::Contest>&, int /*score*/) {}
    virtual void GetContestTopResult(const Ptr<DB::Contest>&, int /*ranking*/) {}
    virtual void UnlockBoutique(int /*boutiqueId*/) {}
    virtual void TakeSnapshotStaff(int /*staffId*/) {}
    virtual void TakeSnapshotBoutique(int /*boutiqueId*/) {}
    virtual void BestSalesRecord() {}
    virtual void ReachLevel(int /*level*/) {}
    virtual void ExpandBoutique(int /*level*/) {}
    virtual void OrderProduct(const Ptr<DB::Product>&) {}
    virtual void StockProduct(const Ptr<DB::Product>&, int /*userFurnitureBoutiqueId*/) {}
    virtual void DesignProduct(const Ptr<DB::Product>&) {}
    virtual void CleanUpFurniture(const Furniture&) {}
    virtual void AssistShopper(const Ptr<Korrin::Services::StaffCharacter>&, const Character& /*shopper*/) {}
    virtual void UpdatePlaceFurniture(const Furniture&) {}
    virtual void UpdatePlaceWallpaper() {}
    virtual void UpdatePlaceFloorTile() {}
    virtual void UpdateDressUp(const Character&, const std::vector<Ptr<DB::Item>>& /*newlyAddedItems*/) {}
    virtual void UpdateMannequin() {}
    virtual void Give(CurrencyType, int /*amount*/) {}
    virtual void ShowText() {}
};
