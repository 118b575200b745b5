#pragma once

#include "data/economy/Booster.h"
#include "runtime/ObservableList.h"
#include "runtime/Signal.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

class FurnitureViewModel;
class QoxaBooster;
class SlotBoosterPanelViewModel;
class SlotPanelViewModel;

/// One kind of booster in the picker: how many are held, and a video to earn one when none is.
class SlotBoosterElementViewModel : public BaseViewModel {
public:
    SlotBoosterElementViewModel(Ptr<::QoxaBooster> booster, WeakPtr<SlotBoosterPanelViewModel> panel)
        : QoxaBooster(std::move(booster)), Panel(std::move(panel))
    {
    }

    /// The stored booster, aimed at the picker's target.
    const Ptr<::QoxaBooster> QoxaBooster;
    const WeakPtr<SlotBoosterPanelViewModel> Panel;
    Property<bool> IsSelected{this, "IsSelected"};
    /// Shown when a video is asked for that cannot play now.
    Property<bool> ShowsNoAd{this, "ShowsNoAd"};
    Property<std::string> TimeText{this, "TimeText"};
    Command TapCommand{this, &SlotBoosterElementViewModel::Tap};

    /// The booster atlas's sprite, "_select" when selected.
    std::string IconName() const;
    void Tap();
    /// How long until a video may earn one; refills the chances once their day is over.
    void UpdateTimer();
};

/// The boosters of one type for the order slot or the display whose speed-up was tapped while boosters are on. One
/// held booster is selected and used on that target, and the picker closes. A slot's picker is a popup of its own; a
/// display's stands in the display's bubble, which gives it its view model.
class SlotBoosterPanelViewModel : public BaseViewModel {
public:
    struct Params {
        WeakPtr<SlotPanelViewModel> SlotHost;
        Ptr<DB::UserSlot> Slot;
        WeakPtr<FurnitureViewModel> FurnitureHost;
        DB::BoosterType Type = DB::BoosterType::RushOrderSingle;
        /// Shown as a screen of its own, which its close then takes away.
        bool IsScreen = false;
    };

    ObservableList<Ptr<SlotBoosterElementViewModel>> SlotBoosterElementViewModelList;
    Property<Ptr<SlotBoosterElementViewModel>> TargetBooster{this, "TargetBooster"};
    Command ConfirmCommand{this, &SlotBoosterPanelViewModel::OnConfirm};

    /// Opens the picker for the selected slot of the bar.
    static void ShowForSlot(const Ptr<SlotPanelViewModel>& host, const Ptr<DB::UserSlot>& slot);

    void Init(Params parameters);
    void OnSelected(const Ptr<SlotBoosterElementViewModel>& target);
    void OnDeselected();
    /// Closes the picker, and tells the host; once. It stops hearing booster rewards.
    void DisablePanel();
    bool DoClose() override;

private:
    void OnConfirm();
    void OnAdRead(const Ptr<::QoxaBooster>& booster);

    Params _host;
    /// Booster rewards, heard while the picker is open.
    Subscription _adRead;
    bool _closed = false;
    /// Whether this picker switched the input of the boutique and the other screens off.
    bool _switchedInputOff = false;
};
