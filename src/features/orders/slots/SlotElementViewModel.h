#pragma once

#include "data/Rows.h"
#include "features/orders/PaymentGate.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

#include <limits>

class SlotPanelViewModel;

/// One slot of the bar. A tap buys it, opens the order screen, opens its options or starts stocking, by its state.
class SlotElementViewModel : public BaseViewModel {
public:
    SlotElementViewModel(const Ptr<SlotPanelViewModel>& bar, Ptr<DB::UserSlot> slot);

    const Ptr<DB::UserSlot> UserSlot;
    const Price UnlockCost;
    /// Empty while the slot is; told only when it changes.
    DistinctProperty<Ptr<DB::Product>> Product{this, "Product"};
    /// In seconds; the largest float until first counted.
    DistinctProperty<float> RemainingTime{this, "RemainingTime", std::numeric_limits<float>::max()};
    /// What remained before the last speed-up, for the view to count down from; the largest float before any.
    DistinctProperty<float> FakeRemainingTime{this, "FakeRemainingTime", std::numeric_limits<float>::max()};
    Property<std::string> Text{this, "Text", TapToOrderText};
    Command TapCommand{this, &SlotElementViewModel::Tap};

    static constexpr auto TapToOrderText = "Tap to order";
    /// The cell asks to be tapped, or says nothing, as while the bar is shortened.
    void Show(bool show) { Text = show ? TapToOrderText : ""; }

    /// Turns the slot ready when its time is up.
    void UpdateRemainingTime();

    /// The short count that runs after a speed-up: from a whole second up, hours and minutes above an hour however
    /// many there are ("26h3m"), else minutes and seconds ("1m0s"), or seconds alone ("45s").
    static std::string SpeedUpCountDownText(float seconds);

private:
    void UpdateProduct();
    void LogTimes() const;
    void Tap();
    void Buy();
    void StartStocking();

    WeakPtr<SlotPanelViewModel> _bar;
    PaymentGate _payments;
};
