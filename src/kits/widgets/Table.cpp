#include "kits/widgets/Table.h"

#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {

std::vector<Handle<Transform>> Table::ChildList() const
{
    std::vector<Handle<Transform>> children = Layout::ChildList();
    if (CustomSort)
        std::ranges::stable_sort(children, CustomSort);
    return children;
}

std::vector<Rect> Table::Slots(const std::vector<RectTransform*>& items, float width, Align justify) const
{
    const auto columns = static_cast<std::size_t>(std::max(Columns, 0));
    std::vector<Rect> slots;
    std::vector<float> columnWidths(columns);
    for (RectTransform* item : items) {
        const float own = columns == 1 ? item->WidthIn({width, Unbounded}, true) : item->Measure(width).X;
        if (columns > 0)
            columnWidths.at(slots.size() % columns) = std::max(columnWidths.at(slots.size() % columns), own);
        slots.push_back({0, 0, own, item->HeightIn({width, Unbounded}, own)});
    }

    float top = 0;
    for (std::size_t first = 0, end = 0; first < slots.size(); first = end) {
        float pen = 0;
        float height = 0;
        for (; end < slots.size() &&
               (end == first || (columns > 0 ? end - first < columns : pen + slots[end].Width <= width));
             ++end) {
            slots[end].X = pen;
            pen += (columns > 0 ? columnWidths.at(end - first) : slots[end].Width) + Gap.X;
            height = std::max(height, slots[end].Height);
        }
        const float indent =
            justify == Align::Start ? 0 : std::floor((width - pen + Gap.X) * static_cast<float>(justify) / 2);
        for (std::size_t i = first; i < end; ++i) {
            slots[i].X += indent;
            slots[i].Y = top + std::floor((height - slots[i].Height) / 2);
        }
        top += height + Gap.Y;
    }
    return slots;
}

Vector2 Table::Measure(float availableWidth)
{
    Vector2 size;
    for (const Rect& slot : Slots(Items(), availableWidth, Align::Start))
        size = Vector2::Max(size, slot.Max());
    return size;
}

void Table::Arrange(const Rect& inner)
{
    const std::vector<RectTransform*> items = Items();
    const std::vector<Rect> slots = Slots(items, inner.Width, Justify);
    const bool requested = TakeRequest();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (requested)
            items[i]->ForgetPlace();
        items[i]->Place({inner.X + slots[i].X, inner.YMax() - slots[i].YMax(), slots[i].Width, slots[i].Height});
    }
}

} // namespace Ui

DESCRIBE(Ui::Table)
{
    Base<Ui::Layout>();
    FIELDS(Columns, Justify);
}
