#pragma once

#include "engine/scene/SceneObject.h"

namespace Ui {
class Grid;
class Panel;
class ScrollView;
}

/// Shows a long list through the few cells that are its children: as the scroll view around it moves, cells that
/// leave one end are moved to the other and filled anew. It makes no cells. The pool should be whole lines, and at
/// least two lines more than fit. After adding or removing cells, call `SortBasedOnScrollMovement`.
class UIWrapGridContent : public Component {
public:
    /// Fills a cell: takes its object, its place in the pool and the index of the item that it now shows.
    std::function<void(const Handle<SceneObject>& cell, int wrapIndex, int realIndex)> OnInitializeItem;

    /// The items that cells may show. `MaxIndex` is their count: it is itself left out.
    int MinIndex = 0;
    int MaxIndex = 0;
    /// The size of a line along the scroll direction, and the cells to a line. A grid on this object sets both.
    int ItemSize = 100;
    int GridColumns = 1;
    int ScrollTargetIndex = 0;
    int ScrollDeltaIndex = 0;

    /// Reads the cells anew and puts them back at the start, in sibling order, without filling them.
    void SortBasedOnScrollMovement();
    /// The same: whatever order the cells are sorted in, they go back in sibling order.
    void SortAlphabetically() { SortBasedOnScrollMovement(); }
    /// Moves the cells that have left the view. Throws `NotSupportedError` for a scroll view that moves both ways.
    void WrapContent();

    /// Brings the item's line to the start of the view, or as near as the list's end allows, and fills every cell.
    /// Near the end some are given an index of `MaxIndex` or more.
    void ScrollToAbsoluteIndex(int absoluteIndex);
    /// Fills the cells as that jump does, and tells how far the scroll view is then to move.
    Vector3 GetAbsoluteIndexPosition(int absoluteIndex);
    void ScrollToTargetIndex() { ScrollToAbsoluteIndex(ScrollTargetIndex); }
    void ScrollToDeltaIndex(int deltaIndex);
    void ScrollToDeltaIndex() { ScrollToDeltaIndex(ScrollDeltaIndex); }

    /// Logs the panel's corners in this object's space, and the size that they span.
    void DumpClipping() const;

protected:
    void OnCreate() override;
    virtual void OnMove(const Handle<Ui::Panel>& panel);
    virtual void UpdateItem(const Handle<Transform>& item, int wrapIndex, int realIndex);

private:
    void ReadGrid();
    bool ScrollsHorizontally() const;
    /// How far along the list a point lies: rightwards, or downwards.
    float Along(Vector3 point) const;
    Vector3 Offset(float along) const;
    Vector3 PlaceOf(int realIndex) const;
    /// Where the view begins and ends along the list.
    std::pair<float, float> VisibleRange() const;
    void MoveItem(int wrapIndex, int realIndex);
    /// Places a cell for the item, names it after the item and fills it; a wrap fills it before renaming it.
    void ShowItem(int wrapIndex, int realIndex, bool renameFirst);

    Handle<Ui::Panel> _panel;
    Handle<Ui::ScrollView> _scroll;
    Handle<Ui::Grid> _grid;
    std::vector<Handle<Transform>> _cells;
};
