#pragma once

#include "kits/binding/Command.h"
#include "ui/framework/viewkit/UICollectionView.h"

namespace Corvane::Bindwell::Binding::Vantor::Views {

/// A source whose cells have their items as data context, and which turns selection and highlighting into commands.
class BnxBaseCollectionViewSource : public ViewKit::UICollectionViewSource {
public:
    using IndexPath = ViewKit::IndexPath;
    using Cell = Handle<ViewKit::UICollectionViewCell>;

    /// Without an identifier, cells are made from the collection view's `CellTemplate`.
    explicit BnxBaseCollectionViewSource(Handle<ViewKit::UICollectionView> collectionView,
                                         std::string cellIdentifier = {});

    const Handle<ViewKit::UICollectionView> CollectionView;
    const std::string DefaultCellIdentifier;

    /// Each runs with the item, before its signal is raised.
    Command SelectionChangedCommand;
    Command HighlightChangedCommand;
    Signal<> SelectedItemChanged;
    Signal<> HighlightedItemChanged;

    /// The item selected last. Setting one selects every item equal to it; none deselects all.
    const Value& SelectedItem() const { return _selectedItem; }
    void SetSelectedItem(const Value& item);
    const Value& HighlightedItem() const { return _highlightedItem; }
    void SetHighlightedItem(const Value& item);

    /// An error in it is a fault and goes no further.
    virtual void ReloadData();
    virtual Value GetItemAt(IndexPath indexPath) = 0;

    Cell GetCell(IndexPath indexPath) override;
    void ItemSelected(IndexPath indexPath) override;
    void ItemHighlighted(IndexPath indexPath) override;

protected:
    virtual Cell GetOrCreateCellFor(IndexPath indexPath, const Value& item);

private:
    std::vector<IndexPath> IndexPathsOf(const Value& item);

    Value _selectedItem;
    Value _highlightedItem;
};

}
