#include "world/surfaces/TileApplierPopover.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/UIFollow.h"
#include "world/IDecorationElement.h"
#include "world/overlays/WorldOverlay.h"

void TileApplierPopover::Show(const IDecorationElement& element, TileApplierActions actions)
{
    _actions = std::move(actions);
    if (NameLabel)
        NameLabel->SetText(element.GetName());
    const auto tags = WorldOverlay::TagLine(element.GetFeatureTagIds(), element.GetColorTagIds());
    if (InfoText)
        InfoText->SetText(tags);
    if (InfoContainer)
        InfoContainer->SetActive(false);
    // Nothing shows the toggle again once an item without tags has hidden it.
    if (InfoButton && tags.empty())
        InfoButton->GetObject()->SetActive(false);
    _clicks.clear();
    // The actions may close this popover, so each runs from a copy.
    const auto wire = [this](const Handle<Ui::Button>& button, std::function<void()> TileApplierActions::* action) {
        if (!button)
            return;
        button->GetObject()->SetActive(bool(_actions.*action));
        _clicks.push_back(button->Clicked.Subscribe(Weak(this, [this, action] {
            if (const auto call = _actions.*action)
                call();
        })));
    };
    wire(ApplyButton, &TileApplierActions::Apply);
    wire(CancelButton, &TileApplierActions::Cancel);
    wire(ExpandAllButton, &TileApplierActions::ExpandAll);
    wire(RotateButton, &TileApplierActions::Rotate);
}

void TileApplierPopover::OnInfoButtonClicked(bool value)
{
    if (InfoContainer)
        InfoContainer->SetActive(value);
}

void TileApplierPopoverController::ShowPopover(const IDecorationElement& element, Handle<Transform> target,
                                               TileApplierActions actions)
{
    if (!_popover)
        _popover = WorldOverlay::Spawn<TileApplierPopover>(target);
    if (!_popover)
        return;
    if (const auto follow = _popover->GetComponent<UIFollow>())
        follow->Target = std::move(target);
    _popover->Show(element, std::move(actions));
}

void TileApplierPopoverController::ClosePopover()
{
    if (!_popover)
        Log::Warning("Cannot close a popover that is already closed.");
    WorldOverlay::Despawn(_popover);
}

DESCRIBE(TileApplierPopover)
{
    Base<Component>();
    FIELDS(NameLabel, ApplyButton, CancelButton, ExpandAllButton, RotateButton, InfoButton, InfoContainer, InfoText);
    METHODS(OnInfoButtonClicked);
    Mark(OptionalReferences{
        {"NameLabel", "ExpandAllButton", "RotateButton", "InfoButton", "InfoContainer", "InfoText"}});
}
