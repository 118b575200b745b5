#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/furniture/FurnitureViewModel.h"

namespace Ui {
class Button;
}

/// Over each free piece in the stock mode: a tap on it has the staff stock the order there.
class FurnitureStockPopover : public BaseView<FurnitureViewModel> {
public:
    Handle<Ui::Button> StockButton;

private:
    void Bind(BindingSet<FurnitureViewModel>& set) override;
};
