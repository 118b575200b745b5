#pragma once

#include "kits/widgets/Layout.h"

namespace Ui {

/// Lines of children that keep their own sizes, from the top down; or, vertical,
/// columns of them side by side.
class Table : public Layout {
public:
    /// Children to a line, in columns as wide as their widest. With 0, lines
    /// break where the width ends.
    int Columns = 0;
    /// Where the lines gather across the width. A vertical table's columns
    /// begin at this side: justified right, the first column is the rightmost.
    Align Justify = Align::Start;
    /// Children from the top down, a new column beside the last where the
    /// height ends; each child in the middle of its column. The table's height
    /// comes from its size or anchors, not from its children. A child that
    /// begins a column (`BeginsColumn`) starts the next of the table's own
    /// columns, which stay in their places, hidden children and all; what one
    /// of them cannot hold goes on in columns past the last of them, so that a
    /// child that comes or goes moves only those below it in its own column.
    /// A child with no height takes no room.
    bool Vertical = false;
    /// The width of every column of a vertical table; 0 for its widest child's.
    float ColumnWidth = 0;
    /// Whether the first comes before the second; none is sibling order.
    std::function<bool(const Handle<Transform>&, const Handle<Transform>&)> CustomSort;

    std::vector<Handle<Transform>> ChildList() const override;
    Vector2 Measure(float availableWidth) override;
    void Arrange(const Rect& inner) override;

private:
    /// From the upper left corner, with y down.
    std::vector<Rect> Slots(const std::vector<RectTransform*>& items, float width, Align justify) const;
    std::vector<Rect> ColumnSlots(const std::vector<RectTransform*>& items, Vector2 room) const;
    /// For each item, the column that it belongs in; and how many such columns there are.
    std::pair<std::vector<std::size_t>, std::size_t> HomeColumns(const std::vector<RectTransform*>& items) const;
};

} // namespace Ui
