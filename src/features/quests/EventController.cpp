#include "features/quests/EventController.h"

#include "runtime/MainThread.h"

Ptr<EventController> EventController::Instance()
{
    static const auto instance = New<EventController>();
    return instance;
}

void EventController::AddController(const Ptr<IGameEvent>& listener)
{
    std::erase_if(_listeners, [](const WeakPtr<IGameEvent>& known) { return !known.Lock(); });
    if (std::ranges::none_of(_listeners, [&](const WeakPtr<IGameEvent>& known) { return known.Lock() == listener; }))
        _listeners.emplace_back(listener);
}

template <class Event, class... Args> void EventController::Broadcast(Event event, const Args&... args) const
{
    for (const WeakPtr<IGameEvent>& listener : _listeners) {
        MainThread::Post([=] {
            if (const auto alive = listener.Lock())
                std::invoke(event, *alive, args...);
        });
    }
}

void EventController::EnterContest(const Ptr<DB::Contest>& contest)
{
    Broadcast(&IGameEvent::EnterContest, contest);
}

void EventController::VoteContest(const Ptr<DB::Contest>& contest)
{
    Broadcast(&IGameEvent::VoteContest, contest);
}

void EventController::GetContestReward(const Ptr<DB::Contest>& contest, int score)
{
    Broadcast(&IGameEvent::GetContestReward, contest, score);
}

void EventController::GetContestTopResult(const Ptr<DB::Contest>& contest, int ranking)
{
    Broadcast(&IGameEvent::GetContestTopResult, contest, ranking);
}

void EventController::UnlockBoutique(int boutiqueId)
{
    Broadcast(&IGameEvent::UnlockBoutique, boutiqueId);
}

void EventController::TakeSnapshotStaff(int staffId)
{
    Broadcast(&IGameEvent::TakeSnapshotStaff, staffId);
}

void EventController::TakeSnapshotBoutique(int boutiqueId)
{
    Broadcast(&IGameEvent::TakeSnapshotBoutique, boutiqueId);
}

void EventController::BestSalesRecord()
{
    Broadcast(&IGameEvent::BestSalesRecord);
}

void EventController::ReachLevel(int level)
{
    Broadcast(&IGameEvent::ReachLevel, level);
}

void EventController::ExpandBoutique(int level)
{
    Broadcast(&IGameEvent::ExpandBoutique, level);
}

void EventController::OrderProduct(const Ptr<DB::Product>& product)
{
    Broadcast(&IGameEvent::OrderProduct, product);
}

void EventController::StockProduct(const Ptr<DB::Product>& product, int userFurnitureBoutiqueId)
{
    Broadcast(&IGameEvent::StockProduct, product, userFurnitureBoutiqueId);
}

void EventController::DesignProduct(const Ptr<DB::Product>& product)
{
    Broadcast(&IGameEvent::DesignProduct, product);
}

void EventController::CleanUpFurniture(const Furniture& furniture)
{
    Broadcast(&IGameEvent::CleanUpFurniture, furniture);
}

void EventController::AssistShopper(const Ptr<Korrin::Services::StaffCharacter>& staff, const Character& shopper)
{
    Broadcast(&IGameEvent::AssistShopper, staff, shopper);
}

void EventController::UpdatePlaceFurniture(const Furniture& furniture)
{
    Broadcast(&IGameEvent::UpdatePlaceFurniture, furniture);
}

void EventController::UpdatePlaceWallpaper()
{
    Broadcast(&IGameEvent::UpdatePlaceWallpaper);
}

void EventController::UpdatePlaceFloorTile()
{
    Broadcast(&IGameEvent::UpdatePlaceFloorTile);
}

void EventController::UpdateDressUp(const Character& character, const std::vector<Ptr<DB::Item>>& newlyAddedItems)
{
    Broadcast(&IGameEvent::UpdateDressUp, character, newlyAddedItems);
}

void EventController::UpdateMannequin()
{
    Broadcast(&IGameEvent::UpdateMannequin);
}

void EventController::Give(CurrencyType currency, int amount)
{
    Broadcast(&IGameEvent::Give, currency, amount);
}

void EventController::ShowText()
{
    Broadcast(&IGameEvent::ShowText);
}
