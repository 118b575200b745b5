/*
 * Holds the handles to the widgets that the view model drives; Bind reaches through
 * ChicChoiceButton to its object, so that handle must be set first.
 */
#pragma once

#include "features/events/ChicChoiceIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
}

/// The chic choices' button on the main menu.
class ChicChoiceIndicatorView : public BaseView<ChicChoiceIndicatorViewModel> {
public:
    Handle<Ui::Button> ChicChoiceButton;
    Handle<Ui::Picture> ChicChoiceIcon;
    Handle<Ui::Label> RemainTime;
    Handle<SceneObject> TimeTag;

private:
    void Bind(BindingSet<ChicChoiceIndicatorViewModel>& set) override;
};
