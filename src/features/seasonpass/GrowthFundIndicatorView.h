#pragma once

#include "features/seasonpass/GrowthFundIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
}

/// The growth fund's button on the main menu.
class GrowthFundIndicatorView : public BaseView<GrowthFundIndicatorViewModel> {
public:
    Handle<Ui::Button> GrowthFundButton;
    Handle<SceneObject> GrowthFundBadge;

private:
    void Bind(BindingSet<GrowthFundIndicatorViewModel>& set) override;
};
