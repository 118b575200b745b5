#pragma once

#include "features/seasonpass/GrowthFundIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
}

/// The growth fund's button on the main menu.
class GrowthFundIndicatorView : public BaseView<GrowthFundIndicatorViewModel> {
public:
    Handle<Ui::Button> GrowthFundButton;
    /// Holds the balloon that says what waits.
    Handle<SceneObject> GrowthFundBadge;
    Handle<Ui::Label> BalloonText;

private:
    void Bind(BindingSet<GrowthFundIndicatorViewModel>& set) override;
};
