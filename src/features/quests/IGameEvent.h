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

/// Every event that a player's deed raises, as `EVENT(name, (parameters), arguments...)`: the one list that the
/// interface, the broadcaster and each listener that answers them all are written from.
#define QOXA_GAME_EVENTS(EVENT) \
    EVENT(EnterContest, (const Ptr<DB::Contest>& contest), contest) \
    EVENT(VoteContest, (const Ptr<DB::Contest>& contest), contest) \
    EVENT(GetContestReward, (const Ptr<DB::Contest>& contest, int score), contest, score) \
    EVENT(GetContestTopResult, (const Ptr<DB::Contest>& contest, int ranking), contest, ranking) \
    EVENT(UnlockBoutique, (int boutiqueId), boutiqueId) \
    EVENT(TakeSnapshotStaff, (int staffId), staffId) \
    EVENT(TakeSnapshotBoutique, (int boutiqueId), boutiqueId) \
    EVENT(BestSalesRecord, ()) \
    EVENT(ReachLevel, (int level), level) \
    EVENT(ExpandBoutique, (int level), level) \
    EVENT(OrderProduct, (const Ptr<DB::Product>& product), product) \
    EVENT(StockProduct, (const Ptr<DB::Product>& product, int userFurnitureBoutiqueId), product, \
          userFurnitureBoutiqueId) \
    EVENT(DesignProduct, (const Ptr<DB::Product>& product), product) \
    EVENT(CleanUpFurniture, (const Furniture& furniture), furniture) \
    EVENT(AssistShopper, (const Ptr<Korrin::Services::StaffCharacter>& staff, const Character& shopper), staff, \
          shopper) \
    EVENT(UpdatePlaceFurniture, (const Furniture& furniture), furniture) \
    EVENT(UpdatePlaceWallpaper, ()) \
    EVENT(UpdatePlaceFloorTile, ()) \
    EVENT(UpdateDressUp, (const Character& character, const std::vector<Ptr<DB::Item>>& newlyAddedItems), character, \
          newlyAddedItems) \
    EVENT(UpdateMannequin, ()) \
    EVENT(Give, (CurrencyType currency, int amount), currency, amount) \
    EVENT(ShowText, ())

/// Declares every event as an override, for a listener that answers them all.
#define QOXA_GAME_EVENT_OVERRIDE(name, parameters, ...) void name parameters override;

/// What the player does, for the features that count it. A listener overrides the events that it wants.
class IGameEvent {
public:
    using Character = Ptr<Korrin::Services::QoxaCharacter>;
    using Furniture = Ptr<Korrin::Services::QoxaFurniture>;

    virtual ~IGameEvent() = default;

#define QOXA_GAME_EVENT_IGNORED(name, parameters, ...) \
    virtual void name parameters { Ignore(__VA_ARGS__); }
    QOXA_GAME_EVENTS(QOXA_GAME_EVENT_IGNORED)
#undef QOXA_GAME_EVENT_IGNORED

private:
    template <class... Args> static void Ignore(const Args&...) {}
};
