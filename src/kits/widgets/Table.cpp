/*
 * Lays children out in lines, or in columns when Vertical is set. Slots and ColumnSlots compute
 * one rectangle per item, in the order of the items and with y running down from the upper left
 * corner; Arrange turns these over into the parent's space and places the items. Measure reuses
 * Slots for lines, but treats a vertical table as a single stack, because its columns depend on a
 * height that is not known yet.
 */
#include "kits/widgets/Table.h"

#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <map>
#include <optional>

namespace Ui {

std::vector<Handle<Transform>> Table::ChildList() const
{
    std::vector<Handle<Transform>> children = Layout::ChildList();
    // Stable, so that children which the comparison holds equal stay in sibling order.
    if (CustomSort)
        std::ranges::stable_sort(children, CustomSort);
    return children;
}

std::vector<Rect> Table::Slots(const std::vector<RectTransform*>& items, float width, Align justify) const
{
    // A negative count is taken as 0, which breaks lines by width.
    const auto columns = static_cast<std::size_t>(std::max(Columns, 0));
    std::vector<Rect> slots;
    std::vector<float> columnWidths(columns);
    for (RectTransform* item : items) {
        const float own = columns == 1 ? item->WidthIn({width, Unbounded}, true) : item->Measure(width).X;
        // Before the push, the size of `slots` is this item's index: with 3 columns, the item at
        // index 4 widens column 1.
        if (columns > 0)
            columnWidths.at(slots.size() % columns) = std::max(columnWidths.at(slots.size() % columns), own);
        slots.push_back({0, 0, own, item->HeightIn({width, Unbounded}, own)});
    }

    float top = 0;
    for (std::size_t first = 0, end = 0; first < slots.size(); first = end) {
        float pen = 0;
        float height = 0;
        // A line takes its first item whatever its width, so the outer loop moves on even when an
        // item is too wide. With width 100, gap 10 and items 40 wide, the pen goes 0, 50, 100; the
        // third would reach 140 and starts the next line.
        for (; end < slots.size() &&
               (end == first || (columns > 0 ? end - first < columns : pen + slots[end].Width <= width));
             ++end) {
            slots[end].X = pen;
            pen += (columns > 0 ? columnWidths.at(end - first) : slots[end].Width) + Gap.X;
            height = std::max(height, slots[end].Height);
        }
        // The pen has one gap too many, which is added back to get the free width. Start is
        // handled apart, so Measure gets an indent of 0 whatever width it passes.
        const float indent =
            justify == Align::Start ? 0 : std::floor((width - pen + Gap.X) * static_cast<float>(justify) / 2);
        // Each item sits in the middle of its line's height.
        for (std::size_t i = first; i < end; ++i) {
            slots[i].X += indent;
            slots[i].Y = top + std::floor((height - slots[i].Height) / 2);
        }
        top += height + Gap.Y;
    }
    return slots;
}

// Numbers the children by the columns they begin: A, B (begins), C, D (begins) give 0, 1, 1, 2 and
// a count of 3.
std::pair<std::vector<std::size_t>, std::size_t> Table::HomeColumns(const std::vector<RectTransform*>& items) const
{
    // Every child counts, shown or not, so that a column keeps its place while what begins it is hidden.
    std::map<const Transform*, std::size_t> columnOf;
    std::size_t column = 0;
    // This walks the transform's own children, not ChildList, so CustomSort does not change which
    // column a child belongs to.
    for (const Transform* child : GetTransform()->ChildPointers()) {
        const RectTransform* area = RectTransform::Of(*child->GetObject());
        if (area && area->IsAnchored())
            continue;
        // The first child counted never opens a column, which would leave an empty one before it.
        if (area && area->Rules().BeginsColumn && !columnOf.empty())
            ++column;
        columnOf[child] = column;
    }
    std::vector<std::size_t> homes;
    homes.reserve(items.size());
    for (const RectTransform* item : items) {
        // An item that is not among the children counted goes into the last column.
        const auto known = columnOf.find(item->GetTransform().Get());
        homes.push_back(known == columnOf.end() ? column : known->second);
    }
    return {std::move(homes), column + 1};
}

std::vector<Rect> Table::ColumnSlots(const std::vector<RectTransform*>& items, Vector2 room) const
{
    std::vector<Rect> slots;
    for (RectTransform* item : items) {
        const float own = item->Measure(room.X).X;
        slots.push_back({0, 0, own, item->HeightIn({room.X, Unbounded}, own)});
    }

    struct Column {
        std::vector<std::size_t> Items;
        /// Where the next child would begin.
        float Top = 0;
        float Width = 0;
        bool HoldsAny = false;
    };
    const auto [homes, homeCount] = HomeColumns(items);
    const Column empty{.Width = std::max(ColumnWidth, 0.0f)};
    // Home columns exist from the start, even those that no item will fill, and overflow columns
    // are appended after them; so the index of a home column never shifts.
    std::vector<Column> columns(homeCount, empty);
    // The home column whose children go on in the column `overflow`, once it is full.
    std::optional<std::size_t> spilling, overflow;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // An overflow column serves one home only. An item of another home drops it and starts
        // from its own home column.
        if (spilling != homes[i])
            spilling.reset(), overflow.reset();
        std::size_t target = overflow.value_or(homes[i]);
        // The first child with a height is accepted however tall it is, so no column is left empty
        // for it. In a room of 100 with gap 10, children 40 high begin at 0 and 50; the third
        // would end at 140 and opens a new column.
        const bool fits =
            !columns[target].HoldsAny || slots[i].Height <= 0 || columns[target].Top + slots[i].Height <= room.Y;
        if (!fits) {
            columns.push_back(empty);
            target = columns.size() - 1;
            spilling = homes[i], overflow = target;
        }
        // Taken only after the push above, which may move the columns in memory.
        Column& column = columns[target];
        slots[i].Y = column.Top;
        column.Items.push_back(i);
        // A child without height is given the current top but adds neither height nor gap.
        if (slots[i].Height > 0) {
            column.Top += slots[i].Height + Gap.Y;
            column.HoldsAny = true;
        }
        if (ColumnWidth <= 0)
            column.Width = std::max(column.Width, slots[i].Width);
    }

    // Starts one gap short, since n columns have n - 1 gaps between them.
    float total = -Gap.X;
    for (const Column& column : columns)
        total += column.Width + Gap.X;
    const bool fromRight = Justify == Align::End;
    // From the right, the pen is the right edge of the next column: in a room of 300, two columns
    // 100 wide with gap 10 begin at 200 and 90. Centred, they begin at 45 and 155.
    float pen = fromRight ? room.X : Justify == Align::Start ? 0 : std::floor((room.X - total) / 2);
    std::vector<float> lefts(columns.size());
    for (std::size_t index = 0; index < columns.size(); ++index) {
        lefts[index] = fromRight ? pen - columns[index].Width : pen;
        pen = fromRight ? lefts[index] - Gap.X : pen + columns[index].Width + Gap.X;
    }
    // X waits until the widths are final. A child wider than its column juts out on both sides:
    // 120 in 100 begins 10 to the left.
    for (std::size_t index = 0; index < columns.size(); ++index)
        for (const std::size_t i : columns[index].Items)
            slots[i].X = lefts[index] + std::floor((columns[index].Width - slots[i].Width) / 2);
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
        // Takes off the gap after the last item; an empty table would otherwise come out negative.
        size.Y = std::max(0.0f, size.Y - Gap.Y);
        return size;
    }
    // Aligned to the start, so that the far edges of the slots give the size of the content
    // without any indent.
    for (const Rect& slot : Slots(Items(), availableWidth, Align::Start))
        size = Vector2::Max(size, slot.Max());
    return size;
}

void Table::Arrange(const Rect& inner)
{
    const std::vector<RectTransform*> items = Items();
    const std::vector<Rect> slots =
        Vertical ? ColumnSlots(items, {inner.Width, inner.Height}) : Slots(items, inner.Width, Justify);
    // Asked once before the loop, so that the same answer holds for all items.
    const bool requested = TakeRequest();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (requested)
            items[i]->ForgetPlace();
        // From y down to y up: in an area from 0 to 100, a slot at 10 with height 20 gets its
        // lower edge at 70.
        items[i]->Place({inner.X + slots[i].X, inner.YMax() - slots[i].YMax(), slots[i].Width, slots[i].Height});
    }
}

} // namespace Ui

DESCRIBE(Ui::Table)
{
    Base<Ui::Layout>();
    FIELDS(Columns, Justify, Vertical, ColumnWidth);
}
