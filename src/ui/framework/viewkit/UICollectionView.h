#pragma once

#include "runtime/Signal.h"
#include "ui/framework/viewkit/UICollectionViewCell.h"
#include "ui/framework/viewkit/UICollectionViewSource.h"

#include <map>

namespace Ui {
class Grid;
class Layout;
class Table;
}

namespace ViewKit {

/// A list of cells, one copy of a template for each item of its source. The cells go under this object when it has a
/// layout (a row, column, grid or table) or there is no other, and else under `Grid` or `Table`.
/// `notify` says whether the delegate is asked and told: the `Delegate` where there is one, else the `Source`.
class UICollectionView : public UIView {
public:
    Ptr<UICollectionViewSource> Source;
    /// Hears of selection, highlighting and display in the source's place; a screen may change it at any time.
    Ptr<UICollectionViewDelegate> Delegate;
    /// A template, or an inactive object of the same one.
    Handle<SceneObject> CellTemplate;
    /// Both are optional.
    Handle<Ui::Grid> Grid;
    Handle<Ui::Table> Table;

    /// Makes one cell a frame or, with `AsyncPaging`, a page of them, the first inside the call.
    bool AsyncLoad = false;
    bool AsyncPaging = false;
    int AsyncPageSize = 3;

    /// With the percentage of the insertion in progress.
    Signal<int> ProgressChanged;
    Signal<> ProgressCompleted;
    Signal<> BeginAsyncPaging;
    Signal<> EndAsyncPaging;

    /// One slot for each item; it is empty until the cell has been made.
    const std::vector<Handle<SceneObject>>& ChildList() const { return _childList; }
    /// Empty past the end, and for an empty slot.
    Handle<UICollectionViewCell> CellForItem(IndexPath indexPath) const;
    /// The cell's component of that kind; an index past the end is an error.
    template <class T> Handle<T> CellForItem(IndexPath indexPath) const
    {
        const Handle<SceneObject>& slot = _childList.at(static_cast<std::size_t>(indexPath.Index));
        return slot ? slot->GetComponent<T>() : nullptr;
    }
    /// -1 for a cell that is not here.
    IndexPath IndexPathForCell(const Handle<UICollectionViewCell>& cell) const;

    /// Replaces what the identifier had. A path that names no template registers none, and a cell made under that
    /// identifier then fails.
    void RegisterCellTemplateForCell(std::string_view templatePath, std::string reuseIdentifier);
    /// Always makes a new cell, for a slot that exists. An identifier makes its template the `CellTemplate`.
    Handle<UICollectionViewCell> DequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);

    /// Destroys every cell and asks the source anew.
    void ReloadData();
    /// In ascending order. The selected and highlighted items keep their selection as they move.
    void InsertItems(std::vector<IndexPath> indexPaths);
    /// Each deletion moves the later items forward before the next index is looked up. A deleted item is no longer
    /// selected or highlighted, and no delegate is told of that.
    void DeleteItems(const std::vector<IndexPath>& indexPaths);
    /// Whether an insertion is under way.
    bool IsBusy() const { return _busyCount > 0; }

    bool AllowsMultipleSelection() const { return _allowsMultipleSelection; }
    /// Switching it off keeps the latest selection only.
    void SetAllowsMultipleSelection(bool allows);
    std::vector<IndexPath> IndexPathsForSelectedItems() const { return _selected; }
    std::vector<IndexPath> IndexPathsForHighlightedItems() const { return _highlighted; }

    /// With multiple selection it toggles; without, it deselects the others. An item without a cell is not selected.
    void SelectItem(IndexPath indexPath, bool notify = true);
    void DeselectItem(IndexPath indexPath, bool notify = true);
    bool HighlightItem(IndexPath indexPath, bool notify = false);
    /// A selected item goes on showing its highlight.
    bool UnhighlightItem(IndexPath indexPath, bool notify = false, bool shouldCheckHighlight = false);

    void Dispose() override;

protected:
    void OnDisable() override;
    void OnEnable() override;

private:
    Routine Insert(std::vector<IndexPath> indexPaths);
    void MakeCell(IndexPath indexPath);
    Handle<SceneObject> CellParent() const;
    void Reposition();
    Ptr<UICollectionViewDelegate> DelegateIf(bool notify) const
    {
        return !notify ? nullptr : Delegate ? Delegate : Ptr<UICollectionViewDelegate>(Source);
    }

    std::map<std::string, Handle<SceneObject>> _cellTemplates;
    std::vector<Handle<SceneObject>> _childList;
    std::vector<IndexPath> _selected;
    std::vector<IndexPath> _highlighted;
    bool _allowsMultipleSelection = false;
    bool _wasInterrupted = false;
    int _busyCount = 0;
    int _reloadCount = 0;
};

}
