#pragma once

#include "player/SortParm.h"
#include "ui/framework/widgets/SortButton.h"

#include <optional>
#include <span>
#include <vector>

/// What a sort button's kind and direction stand for among the orders that a list can take.
struct SortChoice {
    SortType Type;
    SortOrder Direction;
    AssetSortOrder Order;
};

/// The order that a button's kind and direction choose; none where the list has no such order.
std::optional<AssetSortOrder> ChosenOrder(std::span<const SortChoice> choices, SortType type, SortOrder direction);

/// Lights the button of the kind that `order` sorts by, with its direction, and puts out the others; with an order that
/// no choice names, all of them.
void MarkSortOrder(std::span<const SortChoice> choices, const std::vector<Handle<SortButton>>& buttons,
                   AssetSortOrder order);
