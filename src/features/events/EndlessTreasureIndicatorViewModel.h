#pragma once

#include "features/events/EndlessTreasure.h"
#include "runtime/Signal.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's buttons of the endless treasures: one for each treasure that the service has switched on, with its
/// icon and its time left.
class EndlessTreasureIndicatorViewModel : public BaseViewModel {
public:
    using Treasure = Ptr<Taliko::EndlessTreasureEvent::EndlessTreasure>;

    EndlessTreasureIndicatorViewModel();
    ~EndlessTreasureIndicatorViewModel() override;

    Property<std::vector<Treasure>> Treasures{this, "Treasures"};
    /// At every game tick: the buttons read their time left.
    Signal<> Ticked;

    void Refresh();
    void Open(const Treasure& treasure);

private:
    Subscription _changed;
};
