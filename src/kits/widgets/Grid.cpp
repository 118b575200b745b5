/*
 * Places children in equal cells, line after line. Measure and Arrange both break a width into
 * lines through PerLine and Extent. Arrange first settles MaxPerLine and CellWidth, which the
 * later steps read, then sets the pivot so that the local origin is the first cell's middle. It
 * resizes the items on each call but moves them only on a request or when something differs from
 * the arrangement it remembers.
 */
#include "kits/widgets/Grid.h"

#include "kits/widgets/SpringPosition.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

constexpr float SpringStrength = 15;

/// Columns and rows.
Vector2 Extent(int count, int perLine, Grid::Arrangement direction)
{
    // Lines round up: 7 children at 3 per line give (7 + 2) / 3 = 3. The test for 0 keeps an empty
    // grid from dividing by 0.
    const int inLine = perLine > 0 ? perLine : count;
    const Vector2 extent{static_cast<float>(inLine), static_cast<float>(count > 0 ? (count + inLine - 1) / inLine : 0)};
    return direction == Grid::Arrangement::Horizontal ? extent : Vector2{extent.Y, extent.X};
}

} // namespace

int Grid::PerLine(float width) const
{
    if (!FitsColumns || !std::isfinite(width))
        return MaxPerLine;
    // No gap follows the last cell, so one is added: a width of 290 with a gap of 10 and steps of
    // 100 takes 3. The least is 1, as 0 would mean no limit.
    return std::max(RoundDown((width + Gap.X) / (LeastCellWidth > 0 ? LeastCellWidth : std::abs(CellWidth))), 1);
}

Vector2 Grid::CellOf(int index) const
{
    // Index 7 at 3 per line is column 1, row 2; Vertical swaps the two.
    const Vector2 cell{static_cast<float>(MaxPerLine > 0 ? index % MaxPerLine : index),
                       static_cast<float>(MaxPerLine > 0 ? index / MaxPerLine : 0)};
    return Direction == Arrangement::Horizontal ? cell : Vector2{cell.Y, cell.X};
}

Vector2 Grid::Measure(float availableWidth)
{
    const Vector2 extent = Extent(static_cast<int>(ChildList().size()), PerLine(availableWidth), Direction);
    const Vector2 step{LeastCellWidth > 0 ? LeastCellWidth : std::abs(CellWidth), CellHeight};
    return Vector2::Max(Vector2::Scale(extent, step) - Gap, Vector2::Zero);
}

void Grid::Arrange(const Rect& inner)
{
    const std::vector<RectTransform*> items = Items();
    MaxPerLine = PerLine(inner.Width);
    const Vector2 extent = Extent(static_cast<int>(items.size()), MaxPerLine, Direction);
    // Three columns in a width of 320 with a gap of 10 get floor(330 / 3) = 110 each.
    if (LeastCellWidth > 0 && extent.X > 0)
        CellWidth = std::floor((inner.Width + Gap.X) / extent.X);
    const Vector2 cell = Vector2::Max(Vector2{std::abs(CellWidth), CellHeight} - Gap, Vector2::Zero);

    // The origin is the middle of the first cell. The columns lie in the middle of any width that is left over.
    RectTransform& area = Area();
    if (area.Width() > 0 && area.Height() > 0) {
        // Half the width less half the span from the first middle to the last: 160 - 110 = 50 for
        // three steps of 110 in 320.
        const float toFirst =
            inner.X - area.LocalRect().X + inner.Width / 2 - std::max(extent.X - 1, 0.0f) * CellWidth / 2;
        area.SetPivot({toFirst / area.Width(), 1 - (area.Rules().Padding.Top + cell.Y / 2) / area.Height()});
    }

    std::vector<int> children;
    for (const RectTransform* item : items)
        children.push_back(item->InstanceId());
    const Vector2 step{CellWidth, -CellHeight};
    const bool changed = children != _arrangedChildren || step != _arrangedStep || MaxPerLine != _arrangedPerLine;
    // TakeRequest stands first so that it runs even when something changed.
    const bool repositions = TakeRequest() || (AutoReposition && changed);
    // Read before the fields are overwritten: a first arrangement, or one after an empty grid, is
    // placed at once.
    const bool smoothly = AnimateSmoothly && !_arrangedChildren.empty() && IsActiveAndEnabled();
    _arrangedChildren = std::move(children);
    _arrangedStep = step;
    _arrangedPerLine = MaxPerLine;

    for (int i = 0; RectTransform * item : items) {
        const auto& [width, height] = item->Rules().Size;
        item->Resize({width.Of == Length::Kind::Fixed ? width.Amount : item->Limit(0, cell.X),
                      height.Of == Length::Kind::Fixed ? height.Amount : item->Limit(1, cell.Y)});
        Transform& transform = *item->GetTransform();
        const Vector3 place = Vector3::From(Vector2::Scale(CellOf(i++), step), transform.LocalPosition().Z);
        if (repositions && smoothly)
            SpringPosition::Begin(item->GetObject(), place, SpringStrength);
        else if (repositions)
            transform.SetLocalPosition(place);
    }
}

} // namespace Ui

DESCRIBE(Ui::Grid)
{
    Base<Ui::Layout>();
    FIELDS(CellWidth, CellHeight, Direction, MaxPerLine, AnimateSmoothly, AutoReposition, FitsColumns, LeastCellWidth);
}
