#pragma once

#include "features/store/SpecialDealIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
class Widget;
}

/// The main menu's button for the running special deals.
class SpecialDealIndicatorView : public BaseView<SpecialDealIndicatorViewModel> {
public:
    Handle<Ui::Picture> SpecialDealIconTexture;
    Handle<Ui::Button> Button;
    Handle<Ui::Label> RemainingTimeLabel;
    Handle<Ui::Widget> NuxDealIconTexture;

    /// The main menu's tab changed: true when none of its pages is open.
    void OnCanShowChanged(bool canShow);

private:
    void Bind(BindingSet<SpecialDealIndicatorViewModel>& set) override;
};
