/*
 * Holds one sort order and mirrors it on an arrow. A click changes the order and then reports it
 * through OnSelectCallback, while SetSortOrder and the toggle going off change it without a
 * report.
 */
#include "ui/framework/widgets/SortButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"

void SortButton::OnCreate()
{
    GetComponent<Ui::Button>()->Clicked.Add(this, &SortButton::OnClick);
    if (const auto toggle = GetComponent<Ui::Toggle>())
        toggle->Changed.Add(this, &SortButton::OnValueChange);
    SetSortOrder(_sortOrder);
}

void SortButton::SetSortOrder(SortOrder order)
{
    _sortOrder = order;
    if (!DownArrow)
        return;
    DownArrow->GetObject()->SetActive(order != SortOrder::None);
    DownArrow->SetFlip(order == SortOrder::Descending ? Ui::Flip::Vertically : Ui::Flip::None);
}

void SortButton::OnClick()
{
    // Both None and Descending lead to Ascending, so clicks starting from None give Ascending,
    // Descending, Ascending.
    SetSortOrder(_sortOrder == SortOrder::Ascending ? SortOrder::Descending : SortOrder::Ascending);
    if (OnSelectCallback)
        OnSelectCallback(SortType, _sortOrder);
}

void SortButton::OnValueChange(bool isOn)
{
    if (!isOn)
        SetSortOrder(SortOrder::None);
}

DESCRIBE(SortButton)
{
    Base<Component>();
    FIELDS(SortType, DownArrow);
    Mark(OptionalReferences{{"DownArrow"}});
}
