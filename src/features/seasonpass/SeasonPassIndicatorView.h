/*
 * Declares the view of the season button: the handles that Bind joins to the view model.
 */
#pragma once

#include "features/seasonpass/SeasonPassIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
}

/// The season pass's button on the main menu.
class SeasonPassIndicatorView : public BaseView<SeasonPassIndicatorViewModel> {
public:
    Handle<Ui::Button> SeasonPassButton;
    Handle<Ui::Label> RemainingTimeLabel;
    Handle<Ui::Picture> SeasonIcon;
    // On while NewProgress is true, which a finished task sets.
    Handle<SceneObject> IconBadge;

private:
    void Bind(BindingSet<SeasonPassIndicatorViewModel>& set) override;
};
