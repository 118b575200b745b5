#pragma once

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
    /// The time left of a bundle that ends, as the timer text shows it; empty for one that never does.
    Property<std::string> RemainingTime{this, "RemainingTime"};
    /// Queues the shop, which opens when the menu's popups come to it.
    Command ShowChicChoiceCommand{this, &ChicChoiceIndicatorViewModel::Open};

    /// Looks for the bundle to show again.
    void Refresh();

private:
    void Open();
    void OnTick();

    Subscription _purchased, _listChanged;
};
