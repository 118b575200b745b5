/*
 * Connects a collection view to items that a subclass supplies. GetCell fetches the item for a
 * position and hands it to the cell as data context. Selection and highlighting run both ways: the
 * setters look an item up by equality and tell the view, while ItemSelected and ItemHighlighted
 * store what was picked and pass it on. The stored items change only in those two.
 */
#include "ui/framework/bindings/BnxBaseCollectionViewSource.h"

#include "kits/binding/BindingTrace.h"
#include "runtime/Log.h"
#include "ui/framework/views/BindingOwner.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

BnxBaseCollectionViewSource::BnxBaseCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView,
                                                         std::string cellIdentifier)
    : CollectionView(std::move(collectionView)), DefaultCellIdentifier(std::move(cellIdentifier))
{
}

void BnxBaseCollectionViewSource::SetSelectedItem(const Value& item)
{
    if (item.IsNone()) {
        for (const IndexPath indexPath : CollectionView->IndexPathsForSelectedItems())
            CollectionView->DeselectItem(indexPath);
        return;
    }
    // Cells selected earlier are not deselected here, and an item that is not found changes
    // nothing.
    for (const IndexPath indexPath : IndexPathsOf(item))
        CollectionView->SelectItem(indexPath);
}

void BnxBaseCollectionViewSource::SetHighlightedItem(const Value& item)
{
    if (item.IsNone()) {
        for (const IndexPath indexPath : CollectionView->IndexPathsForHighlightedItems())
            CollectionView->UnhighlightItem(indexPath, true, true);
        return;
    }
    for (const IndexPath indexPath : IndexPathsOf(item))
        CollectionView->HighlightItem(indexPath, true);
}

// Compares every item, so duplicates are all found: looking for A in A, B, A gives the paths 0 and
// 2.
std::vector<ViewKit::IndexPath> BnxBaseCollectionViewSource::IndexPathsOf(const Value& item)
{
    std::vector<IndexPath> matches;
    for (int i = 0; i < GetItemsCount(); ++i) {
        if (GetItemAt({i}) == item)
            matches.push_back({i});
    }
    return matches;
}

void BnxBaseCollectionViewSource::ReloadData()
{
    try {
        CollectionView->ReloadData();
    } catch (const std::exception& error) {
        Faults::ReportEscaped("reloading a collection view");
        BindingTrace::Warning("Exception masked during CollectionView ReloadData {}", FullText(error));
    }
}

BnxBaseCollectionViewSource::Cell BnxBaseCollectionViewSource::GetCell(IndexPath indexPath)
{
    const Value item = GetItemAt(indexPath);
    const Cell cell = GetOrCreateCellFor(indexPath, item);
    // There may be no cell, or one without a BindingOwner, which is returned without a data
    // context.
    if (const auto consumer = cell ? cell->GetComponent<BindingOwner>() : nullptr)
        consumer->SetDataContext(item.To<Ptr<Object>>());
    return cell;
}

BnxBaseCollectionViewSource::Cell BnxBaseCollectionViewSource::GetOrCreateCellFor(IndexPath indexPath, const Value&)
{
    return CollectionView->DequeueReusableCell(DefaultCellIdentifier, indexPath);
}

void BnxBaseCollectionViewSource::ItemSelected(IndexPath indexPath)
{
    // Stored before the command and the signal, whose listeners read it back through SelectedItem.
    // The command gets a copy, which a further selection made by the command cannot alter.
    _selectedItem = GetItemAt(indexPath);
    SelectionChangedCommand.Execute(Value(_selectedItem));
    SelectedItemChanged.Raise();
}

void BnxBaseCollectionViewSource::ItemHighlighted(IndexPath indexPath)
{
    _highlightedItem = GetItemAt(indexPath);
    HighlightChangedCommand.Execute(Value(_highlightedItem));
    HighlightedItemChanged.Raise();
}

}
