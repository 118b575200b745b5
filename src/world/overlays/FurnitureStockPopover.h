#pragma once

#include "runtime/Routine.h"
#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"

namespace Ui {
class Button;
}

/// Over each free piece in the stock mode: a tap on it has the staff stock the order there. Its arrow comes after a
/// delay of its own, so that the arrows over several pieces do not beat as one.
class FurnitureStockPopover : public BaseView<FurnitureViewModel> {
public:
    Handle<SceneObject> Arrow;
    Handle<Ui::Button> ArrowButton;
    /// The longest wait for the arrow, in seconds; any wait from none to this is as likely.
    float MaxDelay = 0;

private:
    void OnFirstFrame() override;
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    Routine ShowArrow(float delay);
};
