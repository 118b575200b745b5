/*
 * Recycles a fixed pool of cells along one scroll direction. `OnCreate` collects the cells and
 * then wraps them, and from then on each move of the panel's clip wraps them again. A wrap works
 * out from a cell's local position which item it shows, so nothing else may move the cells. Cells
 * go through `ShowItem`, which places, names and fills them, both in a wrap and in a jump to an
 * index. The index of an item gives its line and column, while a cell keeps the column that its
 * place in the pool gives it.
 */
#include "ui/framework/widgets/UIWrapGridContent.h"

#include "kits/widgets/Grid.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

void UIWrapGridContent::OnCreate()
{
    // This finds the panel and the cells that the steps below use.
    SortBasedOnScrollMovement();
    WrapContent();
    if (_panel) {
        // The panel's moves drive this grid alone.
        _panel->ClipMoved.Clear();
        _panel->ClipMoved.Add(this, &UIWrapGridContent::OnMove);
    }
}

void UIWrapGridContent::OnMove(const Handle<Ui::Panel>&)
{
    WrapContent();
}

void UIWrapGridContent::SortBasedOnScrollMovement()
{
    _scroll = GetComponentInParent<Ui::ScrollView>();
    _panel = _scroll ? _scroll->GetPanel() : nullptr;
    _grid = GetComponent<Ui::Grid>();
    _cells = GetTransform()->Children();
    if (_grid) {
        // An automatic layout by the grid would put wrapped cells back in their first places.
        _grid->AutoReposition = false;
        _grid->HideInactive = false;
        _grid->Reposition();
        ReadGrid();
    }
}

void UIWrapGridContent::ReadGrid()
{
    if (!_grid || !_scroll)
        return;
    // A limit of 0 becomes one column, which also keeps the divisions by `GridColumns` valid.
    GridColumns = std::max(_grid->MaxPerLine, 1);
    ItemSize = Truncate(ScrollsHorizontally() ? _grid->CellWidth : _grid->CellHeight);
}

bool UIWrapGridContent::ScrollsHorizontally() const
{
    if (_scroll->Direction == Ui::ScrollView::Movement::Unrestricted)
        throw NotSupportedError("Unimplemented for 2 ways scrolling");
    return _scroll->Direction == Ui::ScrollView::Movement::Horizontal;
}

float UIWrapGridContent::Along(Vector3 point) const
{
    // Y falls as a vertical list goes on, so it is negated to make later lines larger. `Offset` is
    // the reverse.
    return ScrollsHorizontally() ? point.X : -point.Y;
}

Vector3 UIWrapGridContent::Offset(float along) const
{
    return (ScrollsHorizontally() ? Vector3::Right : Vector3::Down) * along;
}

Vector3 UIWrapGridContent::PlaceOf(int realIndex) const
{
    const Vector3 across = !_grid                  ? Vector3::Zero
                           : ScrollsHorizontally() ? Vector3::Down * _grid->CellHeight
                                                   : Vector3::Right * _grid->CellWidth;
    return Offset(static_cast<float>(realIndex / GridColumns * ItemSize)) +
           across * static_cast<float>(realIndex % GridColumns);
}

std::pair<float, float> UIWrapGridContent::VisibleRange() const
{
    const auto corners = _panel->WorldCorners();
    // Corner 1 is the top left and corner 3 the bottom right, so the first is the start and the
    // second the end in both directions. Local space makes them comparable with the cells'
    // positions.
    return {Along(GetTransform()->InverseTransformPoint(corners[1])),
            Along(GetTransform()->InverseTransformPoint(corners[3]))};
}

void UIWrapGridContent::WrapContent()
{
    if (_cells.empty() || !_scroll)
        return;
    ReadGrid();
    if (ItemSize <= 0)
        return;
    const int count = static_cast<int>(_cells.size());
    // Rounded up, so a partly filled last line counts: 10 cells in three columns make 4 lines.
    const int lines = (count + GridColumns - 1) / GridColumns;
    const auto [start, end] = VisibleRange();
    const float centreLine = (start + end) / 2 / static_cast<float>(ItemSize);

    for (int i = 0; i < count; ++i) {
        if (!_cells[i])
            continue;
        const int line = RoundToEven(Along(_cells[i]->LocalPosition()) / static_cast<float>(ItemSize));
        const int shown = line * GridColumns + i % GridColumns;
        // A fast scroll may pass the whole pool several times in a frame.
        const int wanted = shown + RoundToEven((centreLine - static_cast<float>(line)) / static_cast<float>(lines)) *
                                       lines * GridColumns;
        int realIndex = wanted;
        // Steps back a pool length at a time until the item exists: with a `MaxIndex` of 15, 18
        // becomes 12. The two differ by whole pool lengths, so the loop ends at `shown` at the
        // latest, and the cell then stays where it is.
        while (realIndex != shown && (realIndex < MinIndex || realIndex >= MaxIndex))
            realIndex += (shown > realIndex ? lines : -lines) * GridColumns;
        // A cell that keeps its item is not filled again. To refresh every cell, use
        // `ScrollToAbsoluteIndex`.
        if (realIndex != shown)
            ShowItem(i, realIndex, false);
    }
}

void UIWrapGridContent::ShowItem(int wrapIndex, int realIndex, bool renameFirst)
{
    const auto cell = _cells.at(wrapIndex);
    // At least three digits, after the sign: -7 is "-007".
    const std::string name = fmt::format("{}{:03}", realIndex < 0 ? "-" : "", std::abs(realIndex));
    if (renameFirst)
        cell->SetName(name);
    // Placed before it is filled, so that the handler sees the cell in its new position. Its depth
    // is kept.
    cell->SetLocalPosition(PlaceOf(realIndex).WithZ(cell->LocalPosition().Z));
    UpdateItem(cell, wrapIndex, realIndex);
    if (!renameFirst)
        cell->SetName(name);
}

void UIWrapGridContent::UpdateItem(const Handle<Transform>& item, int wrapIndex, int realIndex)
{
    if (OnInitializeItem)
        OnInitializeItem(item->GetObject(), wrapIndex, realIndex);
}

void UIWrapGridContent::ScrollToAbsoluteIndex(int absoluteIndex)
{
    // The cells are moved first, so a wrap set off by the scrolling below starts from cells
    // already near the target.
    const Vector3 offset = GetAbsoluteIndexPosition(absoluteIndex);
    if (!_scroll)
        return;
    _scroll->StopMovement();
    _scroll->MoveRelative(offset.XY());
}

Vector3 UIWrapGridContent::GetAbsoluteIndexPosition(int absoluteIndex)
{
    if (!_scroll || _cells.empty())
        return Vector3::Zero;
    ReadGrid();
    if (ItemSize <= 0)
        return Vector3::Zero;
    const auto [start, end] = VisibleRange();
    const float lineSize = static_cast<float>(ItemSize);
    // The last line that may stand at the start of the view. 20 items in one column, with 3.5
    // lines in view, give 16.5, so item 18 scrolls only to there. A list shorter than the view
    // gives a negative number, which becomes 0 below.
    const float lastLine = static_cast<float>((MaxIndex + GridColumns - 1) / GridColumns) - (end - start) / lineSize;
    const float line = std::max(std::min(static_cast<float>(absoluteIndex / GridColumns), lastLine), 0.0f);

    // The pool starts with that line, so that the target stays in view when the scroll view is then reset.
    const int count = static_cast<int>(_cells.size());
    // One column also stops the pool at the list's end: 6 cells, 20 items and a target of 18 start
    // at 14 and show 14 to 19.
    const int first =
        GridColumns == 1 ? std::max(std::min(absoluteIndex, MaxIndex - count), 0) : RoundUp(line) * GridColumns;
    for (int i = 0; i < count; ++i) {
        if (_cells[i])
            ShowItem(i, first + i, true);
    }
    // The distance still to go, not a position: content at 400 that has to reach 1650 gives 1250.
    const Vector2 offset = -Offset(line * lineSize).XY() - _scroll->ContentPosition();
    return {offset.X, offset.Y, 0};
}

void UIWrapGridContent::ScrollToDeltaIndex(int deltaIndex)
{
    if (!_scroll)
        return;
    // Counts lines, not items: with an `ItemSize` of 100, a delta of 2 covers 200 units whatever
    // the number of columns.
    const float distance = static_cast<float>(-deltaIndex * ItemSize);
    _scroll->MoveRelative(ScrollsHorizontally() ? Vector2{distance, 0} : Vector2{0, distance});
    WrapContent();
}

void UIWrapGridContent::DumpClipping() const
{
    if (!_panel)
        return;
    std::array<Vector3, 4> corners = _panel->WorldCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        corners[i] = GetTransform()->InverseTransformPoint(corners[i]);
        Log::Info("Corner:{}:{}", i, corners[i].ToString());
    }
    const Vector2 size{corners[3].X - corners[0].X, corners[1].Y - corners[0].Y};
    Log::Info("size:{}", size.ToString());
}

DESCRIBE(UIWrapGridContent)
{
    Base<Component>();
    FIELDS(MinIndex, MaxIndex, ItemSize, GridColumns, ScrollTargetIndex, ScrollDeltaIndex);
}
