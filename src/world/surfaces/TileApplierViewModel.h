#pragma once

#include "kits/binding/Command.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "world/surfaces/TileApplierPopoverController.h"

class IDecorationElement;

/// What the bubble of a wall or floor change shows, and what its buttons run for the owner of the change.
class TileApplierViewModel : public BaseViewModel {
public:
    /// Without a rotate or a cancel action that button is hidden.
    TileApplierViewModel(Ptr<const IDecorationElement> tileObject, TileApplierActions actions);

    /// The wallpaper or floor tile being laid.
    const Ptr<const IDecorationElement> TileObject;
    Property<std::string> TileName{this, "TileName"};
    Property<int> TotalCost{this, "TotalCost"};
    /// Whether the change costs money, and so shows its total.
    Property<bool> IsBuy{this, "IsBuy"};
    /// A change asks the bubble to build its tag line again.
    Property<bool> UpdateInfo{this, "UpdateInfo"};
    Property<bool> ShowRotateButton{this, "ShowRotateButton"};
    Property<bool> ShowCancelButton{this, "ShowCancelButton"};

    Command ApplyCommand{this, [this] { Run(&TileApplierActions::Apply); }};
    Command ExpandAllCommand{this, [this] { Run(&TileApplierActions::ExpandAll); }};
    Command CancelCommand{this, [this] { Run(&TileApplierActions::Cancel); }};
    Command RotateCommand{this, [this] { Run(&TileApplierActions::Rotate); }};

private:
    /// The action may close the bubble and drop this view model, so it runs from a copy.
    void Run(std::function<void()> TileApplierActions::* action) const;

    TileApplierActions _actions;
};
