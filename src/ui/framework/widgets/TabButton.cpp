/*
 * Paints a tab as selected or not whenever SetSelected is called. The selection itself is not
 * stored here, so the owner must call it for both the tab it leaves and the one it enters.
 */
#include "ui/framework/widgets/TabButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

void TabButton::OnLoaded()
{
    if (!Button)
        Button = GetComponent<Ui::Button>();
}

void TabButton::SetSelected(bool value)
{
    if (const auto widget = GetComponent<Ui::Widget>())
        widget->SetOn(value);
    if (SelectedSprite)
        SelectedSprite->GetObject()->SetActive(value);
    // A colour left unset for the new state leaves the label and icon as they are.
    const auto color = value ? LabelSelectedColor : LabelColor;
    if (color && Label)
        Label->SetColor(*color);
    if (color && IconSprite)
        IconSprite->SetColor(*color);
}

DESCRIBE(TabButton)
{
    Base<Component>();
    FIELDS(Button, SelectedSprite, IconSprite, Label, LabelSelectedColor, LabelColor);
    METHODS(SetSelected);
    Mark(OptionalReferences{{"Button", "SelectedSprite", "IconSprite", "Label"}});
}
