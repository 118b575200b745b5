/*
 * Holds handles to a button and a label, and overrides Bind so that the view model decides what
 * both show.
 */
#pragma once

#include "features/seasonpass/StylishStashIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
}

/// The stylish stash's button on the main menu.
class StylishStashIndicatorView : public BaseView<StylishStashIndicatorViewModel> {
public:
    Handle<Ui::Button> StylishStashButton;
    Handle<Ui::Label> CurrentGemLabel;

private:
    void Bind(BindingSet<StylishStashIndicatorViewModel>& set) override;
};
