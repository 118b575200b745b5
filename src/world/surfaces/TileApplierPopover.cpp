/*
 * Shows a popover for a wall or floor change and runs its owner's actions from its buttons. The
 * controller creates a view model and hands it to the spawned popover, which binds its labels and
 * buttons to it; later totals and flags go into the view model only. A set `_viewModel` is what
 * counts as showing, so `ShowPopover` must come before `SetFollowTarget` and `SetIsBuy`, and
 * `ClosePopover` before the next show.
 */
#include "world/surfaces/TileApplierPopover.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/UIFollow.h"
#include "world/IDecorationElement.h"
#include "world/overlays/WorldOverlay.h"

TileApplierViewModel::TileApplierViewModel(Ptr<const IDecorationElement> tileObject, TileApplierActions actions)
    : TileObject(std::move(tileObject)), _actions(std::move(actions))
{
    // Decided once here, from whether the owner supplied the action.
    ShowRotateButton = bool(_actions.Rotate);
    ShowCancelButton = bool(_actions.Cancel);
}

void TileApplierViewModel::Run(std::function<void()> TileApplierActions::* action) const
{
    // The member pointer picks the action; one that was left unset makes its button do nothing.
    if (const auto call = _actions.*action)
        call();
}

void TileApplierPopover::Bind(BindingSet<TileApplierViewModel>& set)
{
    using Model = TileApplierViewModel;
    set.Click(ApplyButton, &Model::ApplyCommand);
    set.Click(ExpandAllButton, &Model::ExpandAllCommand);
    set.Active(RotateButton->GetObject(), &Model::ShowRotateButton);
    set.Click(RotateButton, &Model::RotateCommand);
    set.Active(CancelButton->GetObject(), &Model::ShowCancelButton);
    set.Click(CancelButton, &Model::CancelCommand);
    set.Text(NameLabel, &Model::TileName);
    set.Text(TotalCostLabel, &Model::TotalCost).WithConversion(Converters::StringFormat, "Total: {0}");
    set.Active(TotalCostLabel->GetObject(), &Model::IsBuy);
    set.Apply();

    AddDisposable(ViewModel()->UpdateInfo.Watch(Weak(this, &TileApplierPopover::OnUpdateInfoChanged)));
    InfoContainer->SetActive(false);
    // Called by hand once, so the tags are filled in at binding without waiting for `UpdateInfo`
    // to change.
    OnUpdateInfoChanged();
}

void TileApplierPopover::OnUpdateInfoChanged()
{
    const auto& element = ViewModel()->TileObject;
    // The value of `UpdateInfo` is never read, as its change is only the signal. Without an
    // element the line is empty, which hides the toggle below.
    const auto tags = element ? WorldOverlay::TagLine(element->GetFeatureTagIds(), element->GetColorTagIds()) : "";
    InfoText->SetText(tags);
    // Nothing shows the toggle again once an item without tags, or a player without tags, has hidden it.
    if (!UserDataService::IsAssetTagInfoUnlocked() || tags.empty()) {
        InfoButton->GetObject()->SetActive(false);
        InfoContainer->SetActive(false);
    }
}

void TileApplierPopover::OnLateFrame()
{
    if (const auto follow = GetComponent<UIFollow>())
        WorldOverlay::KeepInSight(*this, follow->Target);
}

void TileApplierPopover::OnInfoButtonClicked(bool value)
{
    InfoContainer->SetActive(value);
}

void TileApplierPopoverController::ShowPopover(Ptr<const IDecorationElement> element, const std::string& name,
                                               TileApplierActions actions)
{
    // The popover already showing keeps its element, name and actions.
    if (_viewModel) {
        Log::Warning("Cannot show a popover that is already showing.");
        return;
    }
    _viewModel = New<TileApplierViewModel>(std::move(element), std::move(actions));
    _popover = WorldOverlay::Spawn<TileApplierPopover>(nullptr);
    // Even if no popover was spawned the view model stays, so the controller counts as showing and
    // still has to be closed.
    if (_popover)
        _popover->SetViewModel(_viewModel);
    _viewModel->TileName = name;
}

void TileApplierPopoverController::SetFollowTarget(Handle<Transform> target, int totalCost)
{
    if (!_viewModel) {
        Log::Warning("Popover cannot follow a target if it is not showing.");
        return;
    }
    // The total is stored even when there is no popover or it has no `UIFollow`.
    _viewModel->TotalCost = totalCost;
    if (const auto follow = _popover ? _popover->GetComponent<UIFollow>() : nullptr) {
        // The target is set before `Init`, so that `Init` already finds the new one.
        follow->Target = std::move(target);
        follow->Init();
    }
}

void TileApplierPopoverController::SetIsBuy(bool isBuy)
{
    // Unlike its neighbours, this ignores a call while closed without a warning.
    if (_viewModel)
        _viewModel->IsBuy = isBuy;
}

void TileApplierPopoverController::ClosePopover()
{
    if (!_viewModel) {
        Log::Warning("Cannot close a popover that is already closed.");
        return;
    }
    WorldOverlay::Despawn(_popover);
    // The member is emptied before the view model is disposed, so `IsShowing` is already false for
    // anything that runs during `Dispose`. The local pointer keeps the model alive until then.
    if (const auto model = std::exchange(_viewModel, nullptr))
        model->Dispose();
}

DESCRIBE(TileApplierPopover)
{
    Base<BaseView<TileApplierViewModel>>();
    FIELDS(NameLabel, ApplyButton, CancelButton, ExpandAllButton, RotateButton, TotalCostLabel, InfoButton,
           InfoContainer, InfoText);
    METHODS(OnInfoButtonClicked);
}
