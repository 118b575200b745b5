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

std::vector<Rect> Table::ColumnSlots(const std::vector<RectTransform*>& items, Vector2 room) const
{
    std::vector<Rect> slots;
    for (RectTransform* item : items) {
        const float own = item->Measure(room.X).X;
        slots.push_back({0, 0, own, item->HeightIn({room.X, Unbounded}, own)});
    }

    // Each column as a range of the children and its width.
    std::vector<std::pair<std::size_t, float>> columns;
    for (std::size_t first = 0, end = 0; first < slots.size(); first = end) {
        float top = 0;
        float width = ColumnWidth;
        for (; end < slots.size() && (end == first || top + slots[end].Height <= room.Y); ++end) {
            slots[end].Y = top;
            top += slots[end].Height + Gap.Y;
            if (ColumnWidth <= 0)
                width = std::max(width, slots[end].Width);
        }
        for (std::size_t i = first; i < end; ++i)
            slots[i].X = std::floor((width - slots[i].Width) / 2);
        columns.emplace_back(end, width);
    }

    float total = -Gap.X;
    for (const auto& [end, width] : columns)
        total += width + Gap.X;
    const bool fromRight = Justify == Align::End;
    float pen = fromRight ? room.X : Justify == Align::Start ? 0 : std::floor((room.X - total) / 2);
    for (std::size_t column = 0, first = 0; column < columns.size(); first = columns[column++].first) {
        const auto [end, width] = columns[column];
        const float left = fromRight ? pen - width : pen;
        pen = fromRight ? left - Gap.X : pen + width + Gap.X;
        for (std::size_t i = first; i < end; ++i)
            slots[i].X += left;
    }
    return slots;
}

Vector2 Table::Measure(float availableWidth)
{
    Vector2 size;
    if (Vertical) {
        // One column: a vertical table is given its height, and its width is only known once it has it.
        for (RectTransform* item : Items()) {
            const float own = item->Measure(availableWidth).X;
            size.X = std::max({size.X, own, ColumnWidth});
            size.Y += item->HeightIn({availableWidth, Unbounded}, own) + Gap.Y;
        }
        size.Y = std::max(0.0f, size.Y - Gap.Y);
        return size;
    }
    for (const Rect& slot : Slots(Items(), availableWidth, Align::Start))
        size = Vector2::Max(size, slot.Max());
    return size;
}

void Table::Arrange(const Rect& inner)
{
    const std::vector<RectTransform*> items = Items();
    const std::vector<Rect> slots =
        Vertical ? ColumnSlots(items, {inner.Width, inner.Height}) : Slots(items, inner.Width, Justify);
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
    FIELDS(Columns, Justify, Vertical, ColumnWidth);
}
