#pragma once

#include "data/Rows.h"
#include "runtime/Signal.h"
#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the chic choices: the bundle that the service indicates, with its time left. It shows
/// once the bundles are ready and there is one to point at.
class ChicChoiceIndicatorViewModel : public BaseViewModel {
public:
    ChicChoiceIndicatorViewModel();
    ~ChicChoiceIndicatorViewModel() override;

    Property<bool> IsShow{this, "IsShow"};
    Property<std::string> TextureName{this, "TextureName"};
    /// The time left of the bundle, as the timer text shows it.
    Property<std::string> RemainingTime{this, "RemainingTime"};
    /// Whether the bundle's row had time left when the button was last pointed at it, and so the timer shows.
    DistinctProperty<bool> CanShowTimer{this, "CanShowTimer"};
    /// Queues the shop, which opens when the menu's popups come to it.
    Command ShowChicChoiceCommand{this, &ChicChoiceIndicatorViewModel::Open};

    /// Points the button at the bundle that the service indicates, once the service is ready.
    void Refresh();
    /// Points the button at a bundle, or at none, and shows or hides it.
    void Set(const Ptr<DB::ChicChoice>& choice, bool isShow);

    void Dispose() override;

private:
    void Open();
    /// Once a second, from construction until disposal.
    void Countdown();
    void OnTick();
    bool HasTimeLeft() const;

    Ptr<DB::ChicChoice> _target;
    Subscription _purchased;
    bool _isDisposed = false;
};
