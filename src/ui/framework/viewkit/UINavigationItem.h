/*
 * Holds what a navigation bar knows of one title: the text, the views and the buttons at either
 * side. The bar reaches the view it puts into its tree through `ItemView()`, and finds an item on
 * its stack by comparing pointers.
 */
#pragma once

#include "ui/framework/viewkit/UIBarItem.h"

#include "runtime/Ptr.h"

#include <vector>

namespace ViewKit {

// Declared only, as the handles here need no more. The header of `UINavigationItemView` includes
// this one, so including it here would make a circle.
class UINavigationItemView;
class UIView;

/// A title item of a navigation bar. Its setters only store: nothing is animated. Its `ItemView` must be set before a
/// bar shows it.
class UINavigationItem : public Object {
public:
    std::string Title;
    Handle<UIView> TitleView;

    const Handle<UINavigationItemView>& ItemView() const { return _itemView; }
    void SetItemView(Handle<UINavigationItemView> view) { _itemView = std::move(view); }

    bool HidesBackButton() const { return _HidesBackButton; }
    void SetHidesBackButton(bool hides, bool /*animated*/ = false) { _HidesBackButton = hides; }
    // The single button and the list of the same side are stored apart: setting one leaves the
    // other as it was, so a reader of both must not expect them to agree.
    const Ptr<UIBarButtonItem>& LeftBarButtonItem() const { return _LeftBarButtonItem; }
    void SetLeftBarButtonItem(Ptr<UIBarButtonItem> item, bool /*animated*/ = false)
    {
        _LeftBarButtonItem = std::move(item);
    }
    const std::vector<Ptr<UIBarButtonItem>>& LeftBarButtonItems() const { return _LeftBarButtonItems; }
    void SetLeftBarButtonItems(std::vector<Ptr<UIBarButtonItem>> items, bool /*animated*/ = false)
    {
        _LeftBarButtonItems = std::move(items);
    }
    const Ptr<UIBarButtonItem>& RightBarButtonItem() const { return _RightBarButtonItem; }
    void SetRightBarButtonItem(Ptr<UIBarButtonItem> item, bool /*animated*/ = false)
    {
        _RightBarButtonItem = std::move(item);
    }
    const std::vector<Ptr<UIBarButtonItem>>& RightBarButtonItems() const { return _RightBarButtonItems; }
    void SetRightBarButtonItems(std::vector<Ptr<UIBarButtonItem>> items, bool /*animated*/ = false)
    {
        _RightBarButtonItems = std::move(items);
    }

private:
    // Empty in a new item, even in the one that a `UINavigationItemView` makes for itself: that
    // view does not enter itself here.
    Handle<UINavigationItemView> _itemView;
    bool _HidesBackButton = false;
    Ptr<UIBarButtonItem> _LeftBarButtonItem;
    Ptr<UIBarButtonItem> _RightBarButtonItem;
    std::vector<Ptr<UIBarButtonItem>> _LeftBarButtonItems;
    std::vector<Ptr<UIBarButtonItem>> _RightBarButtonItems;
};

}
