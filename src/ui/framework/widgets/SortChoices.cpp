/*
 * Translates through a table of choices in both directions: from a button's kind and direction to
 * a list order, and from a list order back to the buttons' look. Where several choices match, the
 * first one counts.
 */
#include "ui/framework/widgets/SortChoices.h"

#include "kits/widgets/Widget.h"

#include <algorithm>

std::optional<AssetSortOrder> ChosenOrder(std::span<const SortChoice> choices, SortType type, SortOrder direction)
{
    for (const SortChoice& choice : choices)
        if (choice.Type == type && choice.Direction == direction)
            return choice.Order;
    return std::nullopt;
}

void MarkSortOrder(std::span<const SortChoice> choices, const std::vector<Handle<SortButton>>& buttons,
                   AssetSortOrder order)
{
    const auto choice = std::ranges::find(choices, order, &SortChoice::Order);
    for (const auto& button : buttons) {
        const bool isChosen = choice != choices.end() && choice->Type == button->SortType;
        button->GetComponent<Ui::Widget>()->SetOn(isChosen);
        // SetSortOrder does not call OnSelectCallback, so this is not reported as a click.
        button->SetSortOrder(isChosen ? choice->Direction : SortOrder::None);
    }
}
