#pragma once

#include "engine/scene/Component.h"
#include "runtime/Enum.h"

namespace Ui {
class Sprite;
}

enum class SortOrder { None, Ascending, Descending };
DESCRIBE_ENUM(SortOrder, None, Ascending, Descending)

enum class SortType { Time, Cost, New, DressupNew, DressupAll, Level, Recent, Area };
DESCRIBE_ENUM(SortType, Time, Cost, New, DressupNew, DressupAll, Level, Recent, Area)

/// Goes on a <Toggle>: each click turns the order round, and the order is `None` while the toggle is off.
class SortButton : public Component {
public:
    ::SortType SortType = ::SortType::Time;
    /// Optional; flipped for a descending order.
    Handle<Ui::Sprite> DownArrow;
    std::function<void(::SortType, SortOrder)> OnSelectCallback;

    SortOrder GetSortOrder() const { return _sortOrder; }
    void SetSortOrder(SortOrder order);

private:
    void OnCreate() override;
    void OnClick();
    void OnValueChange(bool isOn);

    SortOrder _sortOrder = SortOrder::None;
};
