#pragma once

#include "features/contests/ContestIndicatorViewModel.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Button;
class Label;
class Picture;
}

/// The active contest's icon and its met requirements; a tap opens the requirement panel.
class ContestIndicatorView : public BaseView<ContestIndicatorViewModel> {
public:
    Handle<Ui::Picture> ContestMiniIconTexture;
    Handle<Ui::Button> Button;
    Handle<Ui::Label> StatusLabel;
    Handle<SceneObject> ImageTick;

private:
    void Bind(BindingSet<ContestIndicatorViewModel>& set) override;
};
