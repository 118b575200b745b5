#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "world/surfaces/TileApplierPopoverController.h"

namespace Ui {
class Button;
class Label;
}

/// The bubble over a changed wall or cell: apply, cancel, lay everywhere and, for tiles, turn.
class TileApplierPopover : public Component {
public:
    Handle<Ui::Label> NameLabel;
    Handle<Ui::Button> ApplyButton, CancelButton, ExpandAllButton, RotateButton;
    /// The item's tags, behind a toggle.
    Handle<Ui::Button> InfoButton;
    Handle<SceneObject> InfoContainer;
    Handle<Ui::Label> InfoText;

    void Show(const IDecorationElement& element, TileApplierActions actions);
    void OnInfoButtonClicked(bool value);

private:
    TileApplierActions _actions;
    std::vector<Subscription> _clicks;
};
