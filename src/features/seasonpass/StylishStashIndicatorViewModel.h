#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the stylish stash: shown from its unlock level while it is switched on and a stash runs,
/// with the gems it holds.
class StylishStashIndicatorViewModel : public BaseViewModel {
public:
    StylishStashIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    /// The gems in the stash.
    Property<double> CurrentGem{this, "CurrentGem"};
    Command ShowStylishStashCommand{this, &StylishStashIndicatorViewModel::ShowStylishStash};

    /// Shown from the unlock level, while the stash is switched on and one runs.
    void OnLevelChanged();
    void OnCurrentGemChanged();

private:
    void ShowStylishStash();

    Subscription _changed, _switched, _levelled, _gems;
};
