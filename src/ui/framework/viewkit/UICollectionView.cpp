/*
 * Keeps a slot per item and fills the slots with cells made from templates, at once or spread over
 * frames. `InsertItems` opens the slots, `Insert` walks them, and `MakeCell` asks the source,
 * whose `GetCell` fills a slot through `DequeueReusableCell`. Selection and highlighting are lists
 * of indices beside the slots, so code that adds or removes a slot has to shift them too. Source
 * and delegate code can call back into the view halfway through, which is why state is swapped out
 * first or checked again after such calls.
 */
#include "ui/framework/viewkit/UICollectionView.h"

#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Table.h"
#include "runtime/Numbers.h"
#include "runtime/ScopeExit.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

namespace {

void Discard(const Handle<SceneObject>& cell)
{
    if (!cell)
        return;
    // Leaves the parent before it is destroyed, so the layout pass that follows no longer counts
    // it among the children.
    cell->GetTransform()->SetParent(nullptr);
    Destroy(cell);
}

bool EraseFirst(std::vector<IndexPath>& indexPaths, IndexPath indexPath)
{
    const auto found = std::ranges::find(indexPaths, indexPath);
    if (found == indexPaths.end())
        return false;
    indexPaths.erase(found);
    return true;
}

/// An item inserted before, or deleted before, moves every later one by one place.
void Shift(std::vector<IndexPath>& indexPaths, IndexPath at, int by)
{
    // Insertion at 3 turns {1, 3, 4} into {1, 4, 5}. Deletion at 3 first drops the 3 itself, then
    // moves only what lies beyond it, which gives {1, 3}.
    if (by < 0)
        std::erase(indexPaths, at);
    for (IndexPath& indexPath : indexPaths)
        if (indexPath.Index >= at.Index + (by < 0))
            indexPath.Index += by;
}

}

Handle<UICollectionViewCell> UICollectionView::CellForItem(IndexPath indexPath) const
{
    // A negative index becomes a huge unsigned one, so the single bounds check also turns away -1.
    const auto index = static_cast<std::size_t>(indexPath.Index);
    return index < _childList.size() && _childList[index] ? _childList[index]->GetComponent<UICollectionViewCell>()
                                                          : nullptr;
}

IndexPath UICollectionView::IndexPathForCell(const Handle<UICollectionViewCell>& cell) const
{
    const auto found = std::ranges::find(_childList, cell->GetObject());
    return {found == _childList.end() ? -1 : static_cast<int>(found - _childList.begin())};
}

void UICollectionView::RegisterCellTemplateForCell(std::string_view templatePath, std::string reuseIdentifier)
{
    _cellTemplates[std::move(reuseIdentifier)] = Resources::Load<SceneObject>(templatePath);
}

Handle<UICollectionViewCell> UICollectionView::DequeueReusableCell(const std::string& reuseIdentifier,
                                                                   IndexPath indexPath)
{
    // An empty identifier keeps the current `CellTemplate`; one that was never registered throws
    // here.
    if (!reuseIdentifier.empty())
        CellTemplate = _cellTemplates.at(reuseIdentifier);
    const auto object = Instantiate(CellTemplate, CellParent()->GetTransform());
    _childList.at(indexPath.Index) = object;
    object->GetTransform()->ResetLocalPose();
    object->SetActive(true);

    // A new cell takes the sibling place of the next cell already made and so lands before it.
    // This keeps the children in item order even when slots are filled out of order; with no later
    // cell it stays where it was added.
    const auto isMade = [](const auto& slot) { return static_cast<bool>(slot); };
    if (const auto next = std::find_if(_childList.begin() + indexPath.Index + 1, _childList.end(), isMade);
        next != _childList.end())
        object->GetTransform()->SetSiblingIndex((*next)->GetTransform()->SiblingIndex());

    const auto cell = object->GetComponent<UICollectionViewCell>();
    // Runs before the two fields below are set, so an override cannot rely on them.
    cell->PrepareForReuse();
    cell->CollectionView = this;
    cell->ReuseIdentifier = reuseIdentifier;
    return cell;
}

Handle<SceneObject> UICollectionView::CellParent() const
{
    if (GetComponent<Ui::Layout>())
        return GetObject();
    return Grid ? Grid->GetObject() : Table ? Table->GetObject() : GetObject();
}

void UICollectionView::Reposition()
{
    // The object's own layout may be the very one that `Grid` or `Table` names; it is then left to
    // the lines below, so that it is not laid out twice.
    const auto own = CellParent()->GetComponent<Ui::Layout>();
    if (own && own != Grid && own != Table)
        own->Reposition();
    if (Grid)
        Grid->Reposition();
    if (Table)
        Table->Reposition();
}

void UICollectionView::ReloadData()
{
    for (const IndexPath indexPath : std::exchange(_selected, {})) {
        if (const auto cell = CellForItem(indexPath)) {
            cell->SetSelected(false);
            cell->SetHighlighted(false);
        }
    }
    _highlighted.clear();
    StopAllRoutines();
    // Marks older insertions as outdated. An exit guard that runs only after this point sees
    // another count and subtracts nothing, so the `_busyCount` reset to 0 cannot drop to -1.
    ++_reloadCount;
    _busyCount = 0;
    _wasInterrupted = false;
    std::ranges::for_each(std::exchange(_childList, {}), Discard);

    std::vector<IndexPath> all;
    for (int i = 0, count = Source ? Source->GetItemsCount() : 0; i < count; ++i)
        all.push_back({i});
    // An empty list skips the insertion, so `ProgressCompleted` is not raised for it.
    if (!all.empty())
        InsertItems(std::move(all));
    Reposition();
}

void UICollectionView::InsertItems(std::vector<IndexPath> indexPaths)
{
    // All slots are opened before any cell is made. Inserting 1 and 2 into two items moves the old
    // item 1 to 2 and then to 3, and a selection on it moves along.
    for (const IndexPath indexPath : indexPaths) {
        const int at = std::clamp(indexPath.Index, 0, static_cast<int>(_childList.size()));
        _childList.emplace(_childList.begin() + at);
        Shift(_selected, {at}, 1);
        Shift(_highlighted, {at}, 1);
    }
    if (AsyncLoad && GetObject()->IsActiveInHierarchy())
        StartRoutine(Insert(std::move(indexPaths)));
    else
        Insert(std::move(indexPaths)).RunToEnd();
}

Routine UICollectionView::Insert(std::vector<IndexPath> indexPaths)
{
    const int reload = _reloadCount;
    const int count = static_cast<int>(indexPaths.size());
    // At least 1, since a page size of 0 would never advance the loop. Seven items in pages of 3
    // start at 0, 3 and 6.
    const int pageSize = AsyncPaging ? std::max(AsyncPageSize, 1) : 1;
    {
        // Also when the routine is stopped, or a cell fails.
        ++_busyCount;
        const ScopeExit done(Weak(this, [this, reload] { _busyCount -= reload == _reloadCount; }));
        for (int first = 0; first < count; first += pageSize) {
            if (first > 0 || !AsyncPaging)
                co_yield Nothing{};
            if (AsyncPaging)
                BeginAsyncPaging.Raise();
            for (int i = first; i < std::min(first + pageSize, count); ++i) {
                MakeCell(indexPaths[i]);
                // The source or delegate may have reloaded the list while the cell was made. These
                // indices then belong to the old list, so the insertion ends without raising
                // `ProgressCompleted`.
                if (reload != _reloadCount)
                    co_return;
                // Four items report 0, 33, 66 and 100. A single item reports 100 directly, which
                // avoids dividing by zero, and an item that got no cell reports nothing.
                if (CellForItem(indexPaths[i]))
                    ProgressChanged.Raise(
                        count > 1 ? Truncate(static_cast<float>(i) / static_cast<float>(count - 1) * 100) : 100);
            }
            if (AsyncPaging)
                EndAsyncPaging.Raise();
        }
    }
    // Raised outside the block above, so this insertion no longer counts towards `IsBusy` when
    // listeners hear of it.
    ProgressCompleted.Raise();
}

void UICollectionView::MakeCell(IndexPath indexPath)
{
    // A copy, so that the call keeps its source even if `Source` is replaced meanwhile.
    const auto source = Source;
    if (const auto cell = source->GetCell(indexPath)) {
        if (const auto delegate = DelegateIf(true))
            delegate->WillDisplayCell(cell, indexPath);
        // Item 7 becomes "007". Later insertions and deletions do not rename a cell, so the name
        // tells the index it was made with, not its present one.
        cell->SetName(fmt::format("{:03}", indexPath.Index));
        if (const auto layout = CellParent()->GetComponent<Ui::Layout>())
            layout->RepositionLater();
    }
}

void UICollectionView::OnDisable()
{
    // A slot that the source gave no cell for counts as blank too, and is asked for again on
    // enabling.
    _wasInterrupted =
        _wasInterrupted || (AsyncLoad && std::ranges::any_of(_childList, [](const auto& slot) { return !slot; }));
}

void UICollectionView::OnEnable()
{
    // Deactivation ends routines, which would leave the rest of the list blank for good.
    if (!std::exchange(_wasInterrupted, false) || !Source)
        return;
    std::vector<IndexPath> missing;
    // The source may have fewer items by now than there are slots, so the smaller number is the
    // limit.
    for (int i = 0; i < std::min(static_cast<int>(_childList.size()), Source->GetItemsCount()); ++i) {
        if (!_childList[i])
            missing.push_back({i});
    }
    StopAllRoutines();
    // Goes to `Insert` directly because the slots exist already; `InsertItems` would open new
    // ones.
    StartRoutine(Insert(std::move(missing)));
}

void UICollectionView::DeleteItems(const std::vector<IndexPath>& indexPaths)
{
    // To delete the items that are at 2 and 4 beforehand, pass {2, 3} or {4, 2}.
    for (const IndexPath indexPath : indexPaths) {
        const auto child = _childList.at(indexPath.Index);
        if (const auto delegate = DelegateIf(true); child && delegate)
            delegate->CellDisplayingEnded(CellForItem(indexPath), indexPath);
        Discard(child);
        // The delegate may have changed the list when told, so the slot goes only if it still
        // holds the same child. A blank slot matches as well and is removed without telling the
        // delegate.
        if (indexPath.Index < static_cast<int>(_childList.size()) && _childList[indexPath.Index] == child) {
            _childList.erase(_childList.begin() + indexPath.Index);
            Shift(_selected, indexPath, -1);
            Shift(_highlighted, indexPath, -1);
        }
    }
    Reposition();
}

void UICollectionView::SetAllowsMultipleSelection(bool allows)
{
    _allowsMultipleSelection = allows;
    if (!allows && _selected.size() > 1) {
        // Walks a copy, because `DeselectItem` erases from `_selected`. With {5, 2, 8}, items 5
        // and 2 are deselected and 8 stays.
        for (const IndexPath indexPath : std::vector(_selected.begin(), _selected.end() - 1))
            DeselectItem(indexPath);
    }
}

void UICollectionView::SelectItem(IndexPath indexPath, bool notify)
{
    if (_allowsMultipleSelection && std::ranges::count(_selected, indexPath) > 0)
        return DeselectItem(indexPath, notify);

    const auto delegate = DelegateIf(notify);
    // Asked before the others are deselected, so the delegate still sees the old selection when it
    // answers.
    const bool isAllowed = !delegate || delegate->ShouldSelectItem(indexPath);
    if (!_allowsMultipleSelection) {
        for (const IndexPath other : IndexPathsForSelectedItems())
            DeselectItem(other, notify);
    }
    const auto cell = CellForItem(indexPath);
    if (!isAllowed || !cell)
        return;
    cell->SetSelected(true);
    _selected.push_back(indexPath);
    if (delegate)
        delegate->ItemSelected(indexPath);
}

void UICollectionView::DeselectItem(IndexPath indexPath, bool notify)
{
    const auto delegate = DelegateIf(notify);
    if (delegate && !delegate->ShouldDeselectItem(indexPath))
        return;
    const auto cell = CellForItem(indexPath);
    if (!cell)
        return;
    cell->SetSelected(false);
    EraseFirst(_selected, indexPath);
    if (delegate)
        delegate->ItemDeselected(indexPath);
}

bool UICollectionView::HighlightItem(IndexPath indexPath, bool notify)
{
    const auto delegate = DelegateIf(notify);
    if (delegate && !delegate->ShouldHighlightItem(indexPath))
        return false;
    const auto cell = CellForItem(indexPath);
    if (!cell)
        return false;
    cell->SetHighlighted(true);
    _highlighted.push_back(indexPath);
    if (delegate)
        delegate->ItemHighlighted(indexPath);
    return true;
}

bool UICollectionView::UnhighlightItem(IndexPath indexPath, bool notify, bool shouldCheckHighlight)
{
    const auto cell = CellForItem(indexPath);
    // `EraseFirst` has to stay last: it changes the list, and must not do so when an earlier test
    // already refuses.
    if (!cell || (shouldCheckHighlight && !cell->Highlighted()) || !EraseFirst(_highlighted, indexPath))
        return false;
    cell->SetHighlighted(cell->Highlighted() && std::ranges::count(_selected, indexPath) > 0);
    if (const auto delegate = DelegateIf(notify))
        delegate->ItemUnhighlighted(indexPath);
    return true;
}

void UICollectionView::Dispose()
{
    _cellTemplates.clear();
    Delegate = nullptr;
    // The source is disposed of with the view, while the delegate is only let go. `Source` is
    // cleared first, so a call back into the view finds none.
    if (const auto source = std::exchange(Source, nullptr))
        source->Dispose();
}

}

DESCRIBE(ViewKit::UICollectionView)
{
    Base<ViewKit::UIView>();
    FIELDS(CellTemplate, Grid, Table, AsyncLoad, AsyncPaging, AsyncPageSize);
    Mark(OptionalReferences{{"CellTemplate", "Grid", "Table"}});
    // Goes through the setter, so switching it off this way also trims the selection.
    Accessor("AllowsMultipleSelection", &Type::AllowsMultipleSelection, &Type::SetAllowsMultipleSelection);
}
