/*
 * Packs cells of mixed sizes into lines, working from sizes that are corrected as cells are bound.
 * TakeSizeOf stores a cell's measured size and empties _slots if it differs; the next geometry
 * call packs again. The sizes outlive that, kept by index.
 */
#include "kits/canvas/PackedGridAdapter.h"

#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Canvas {

void PackedGridAdapter::Pack()
{
    if (std::ssize(_slots) == ItemCount())
        return;
    // Keeps the sizes learned so far, and gives added items the template's size.
    _sizes.resize(ItemCount(), ItemSize());
    _slots.clear();
    _length = 0;
    const Vector2 gap = Gap();
    const float breadth = Breadth();
    Vector2 pen;
    for (const Vector2 size : _sizes) {
        // The first cell of a line stays even if it is too wide. In a breadth of 300 with gaps of
        // 10, cells 140 across go to 0 and 150; the third would end at 440 and starts a new line.
        if (pen.Y > 0 && pen.Y + size.Y > breadth + 0.5f)
            pen = {_length + gap.X, 0};
        _slots.push_back({pen.X, pen.Y, size.X, size.Y});
        _length = std::max(_length, pen.X + size.X);
        pen.Y += size.Y + gap.Y;
    }
}

Rect PackedGridAdapter::SlotOf(int index)
{
    Pack();
    return _slots.at(index);
}

std::pair<int, int> PackedGridAdapter::ItemsBetween(float start, float end)
{
    Pack();
    // From the first item of the line that the start lies in.
    auto first = std::ranges::upper_bound(_slots, start, {}, &Rect::X);
    // Cells of a line share their X, and X never falls along the list, as the searches need. For X
    // of 0, 0, 110, 110 and a start of 150, the step back lands on 110 and the search gives index
    // 2.
    if (first != _slots.begin())
        first = std::ranges::lower_bound(_slots, std::prev(first)->X, {}, &Rect::X);
    const auto last = std::ranges::lower_bound(_slots, end, {}, &Rect::X);
    return {static_cast<int>(first - _slots.begin()), static_cast<int>(last - _slots.begin())};
}

float PackedGridAdapter::ContentLength()
{
    Pack();
    return ItemCount() > 0 ? _length : 0;
}

bool PackedGridAdapter::TakeSizeOf(const ItemHolder& holder)
{
    const Vector2 size =
        Oriented(Ui::RectTransform::Of(*holder.Root)->Measure(Area().Width() - Area().Rules().Padding.Sum().X));
    if (std::exchange(_sizes.at(holder.ItemIndex), size) == size)
        return false;
    ForgetSlots();
    return true;
}

} // namespace Canvas

DESCRIBE(Canvas::PackedGridAdapter)
{
    Base<Canvas::ListAdapter>();
}
