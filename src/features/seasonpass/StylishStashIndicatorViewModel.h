#pragma once

#include "ui/framework/viewmodels/BaseViewModel.h"

/// The main menu's button of the stylish stash: shown from its unlock level while it is switched on and a stash runs,
/// with the gems it holds.
class StylishStashIndicatorViewModel : public BaseViewModel {
public:
    StylishStashIndicatorViewModel();

    Property<bool> IsShow{this, "IsShow"};
    Property<std::string> GemText{this, "GemText"};
    Command ShowStylishStashCommand{this, &StylishStashIndicatorViewModel::ShowStylishStash};

    void Refresh();

private:
    void ShowStylishStash();

    Subscription _changed, _switched;
};
