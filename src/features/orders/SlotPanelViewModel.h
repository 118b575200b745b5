#pragma once

#include "features/orders/slots/SlotElementViewModel.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "runtime/ObservableList.h"

/// The slot bar: the orders of the current boutique, which it counts down, and what can be done about a waiting one.
/// The main menu makes the one instance.
class SlotPanelViewModel : public BaseViewModel {
public:
    /// From the slots nearest to selling to those still to be bought, as of the last reload.
    ObservableList<Ptr<SlotElementViewModel>> SlotList;
    /// The one whose options are open, if any.
    Property<Ptr<SlotElementViewModel>> SelectedSlot{this, "SelectedSlot"};
    /// Its options (rush, speed up, remove) are open beside it: from its selection until the booster picker takes
    /// their place, or the selection ends.
    Property<bool> IsShowSlotOptions{this, "IsShowSlotOptions"};
    Property<int> RushGemCost{this, "RushGemCost"};
    /// The selected order can be sped up, and so its options offer it: by a booster where boosters are on, else by a
    /// video, whose reward only an order whose product the game data knows takes.
    DistinctProperty<bool> CanSpeedUp{this, "CanSpeedUp"};
    Property<bool> IsShowSlotBoosterOptions{this, "IsShowSlotBoosterOptions"};
    /// Told each second, changed or not: the menu's order button drops a count while it is hidden, and so learns
    /// it again once it shows.
    Property<int> ReadySlotCount{this, "ReadySlotCount"};
    Property<bool> IsShow{this, "IsShow", true};
    Property<bool> CanHide{this, "CanHide", true};
    /// While the order screen is open: the bar is drawn shorter, and its cells do not ask to be tapped.
    Property<bool> ShortenList{this, "ShortenList"};
    Property<int> ScrollToSlotNumber{this, "ScrollToSlotNumber"};

    Command RushCommand{this, &SlotPanelViewModel::Rush};
    Command SpeedUpCommand{this, &SlotPanelViewModel::SpeedUp};
    Command RemoveCommand{this, &SlotPanelViewModel::Remove};
    Command SlotOptionsCloseCommand{this, [this] { Select(nullptr); }};
    Command ShowHideSlotBarCommand{this, [this] { IsShow = !IsShow; }};

    void Init();
    void Dispose() override;

    void ReloadSlotList(bool isChangeBoutique);
    /// Runs by itself once a second.
    void UpdateSlotsTime();
    void Select(const Ptr<SlotElementViewModel>& cell);
    /// Every cell says "Tap to order", or nothing.
    void RefreshSlotText(bool show);
    /// None when all are taken.
    Ptr<DB::UserSlot> FirstEmptySlot() const;
    void ScrollTo(const Ptr<DB::UserSlot>& slot) { ScrollToSlotNumber = IndexOfSlot(slot); }
    /// Also for a slot of another boutique.
    void SpeedUpSlot(const Ptr<DB::UserSlot>& slot, float timeToDecrease);

private:
    int IndexOfSlot(const Ptr<DB::UserSlot>& slot) const;
    static bool AreBoostersOn();
    Routine CountSeconds();
    void Rush();
    void SpeedUp();
    void OnSpeededUpSlot(const Ptr<DB::UserSlot>& slot);
    void Remove();

    PaymentGate _payments;
    Vessa::Threading::TaskNode _timer;
};
