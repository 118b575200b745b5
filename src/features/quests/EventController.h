#pragma once

#include "features/quests/IGameEvent.h"

/// Announces what the player does to its listeners: later, on the main thread, in order. It does not tell the quest
/// service; each caller does that first.
class EventController : public IGameEvent {
public:
    /// Never empty.
    static Ptr<EventController> Instance();

    /// For as long as the listener lives; once, however often a new start of the game adds it.
    void AddController(const Ptr<IGameEvent>& listener);

    void EnterContest(const Ptr<DB::Contest>& contest) override;
    void VoteContest(const Ptr<DB::Contest>& contest) override;
    void GetContestReward(const Ptr<DB::Contest>& contest, int score) override;
    void GetContestTopResult(const Ptr<DB::Contest>& contest, int ranking) override;
    void UnlockBoutique(int boutiqueId) override;
    void TakeSnapshotStaff(int staffId) override;
    void TakeSnapshotBoutique(int boutiqueId) override;
    void BestSalesRecord() override;
    void ReachLevel(int level) override;
    void ExpandBoutique(int level) override;
    void OrderProduct(const Ptr<DB::Product>& product) override;
    void StockProduct(const Ptr<DB::Product>& product, int userFurnitureBoutiqueId) override;
    void DesignProduct(const Ptr<DB::Product>& product) override;
    void CleanUpFurniture(const Furniture& furniture) override;
    void AssistShopper(const Ptr<Korrin::Services::StaffCharacter>& staff, const Character& shopper) override;
    void UpdatePlaceFurniture(const Furniture& furniture) override;
    void UpdatePlaceWallpaper() override;
    void UpdatePlaceFloorTile() override;
    void UpdateDressUp(const Character& character, const std::vector<Ptr<DB::Item>>& newlyAddedItems) override;
    void UpdateMannequin() override;
    void Give(CurrencyType currency, int amount) override;
    void ShowText() override;

private:
    template <class Event, class... Args> void Broadcast(Event event, const Args&... args) const;

    std::vector<WeakPtr<IGameEvent>> _listeners;
};
