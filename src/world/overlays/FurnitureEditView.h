#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"

namespace Ui {
class Button;
class Label;
class Widget;
}

/// Floats over the piece that is being moved or built: turn, recolour, flip, put back, and place or buy it. The
/// place and buy buttons show only while the piece fits.
class FurnitureEditView : public BaseView<FurnitureViewModel> {
public:
    Handle<Ui::Button> RotateButton, RemoveButton, PlaceButton, BuyButton, CancelButton;
    /// At most four, for the first colours of the piece.
    std::vector<Handle<Ui::Button>> ColorButtons;
    Handle<Ui::Widget> NotIsIntersect;
    Handle<Ui::Label> FurnitureNameLabel, SelectedColorLabel;

    /// Puts the piece back into storage, and with it what stands on it; where stock would go with them, only once the
    /// player has agreed.
    void RemoveFurniture();

private:
    void Bind(BindingSet<FurnitureViewModel>& set) override;
    Subscription _removeClicks;
};
