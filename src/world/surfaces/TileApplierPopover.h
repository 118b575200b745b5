#pragma once

#include "ui/framework/views/BaseView.h"
#include "world/overlays/WorldOverlay.h"
#include "world/surfaces/TileApplierViewModel.h"

namespace Ui {
class Button;
class Label;
}

/// The bubble over a changed wall or cell: apply, cancel, lay everywhere and, for tiles, turn; the total while the
/// change is bought, and the item's tags behind a toggle.
class TileApplierPopover : public BaseView<TileApplierViewModel> {
public:
    Handle<Ui::Label> NameLabel;
    Handle<Ui::Button> ApplyButton, CancelButton, ExpandAllButton, RotateButton;
    Handle<Ui::Label> TotalCostLabel;
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    Handle<Ui::Label> InfoText;

    void OnInfoButtonClicked(bool value);

private:
    void OnLateFrame() override;
    void Bind(BindingSet<TileApplierViewModel>& set) override;
    void OnUpdateInfoChanged();
};
