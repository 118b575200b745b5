/*
 * Keeps the stack of title items and puts the view of the shown one into the bar's tree. Each
 * change edits `_items` first and then hands the item to show to one of the replace functions; the
 * animated forms go through `Push`, the plain ones swap the views directly. `TopItem` links one
 * swap to the next, since the view to take out is found through it.
 */
#include "ui/framework/viewkit/UINavigationBar.h"

#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UINavigationItemView.h"

#include <algorithm>

namespace ViewKit {
namespace {

// Copes with an empty item, so that an error about one can still be logged.
std::string Named(const Ptr<UINavigationItem>& item)
{
    return item ? fmt::format("\"{}\"", item->Title) : std::string("none");
}

}

void UINavigationBar::SetItems(std::vector<Ptr<UINavigationItem>> items, bool animate)
{
    _items = std::move(items);
    if (_items.empty())
        return;
    if (animate)
        ReplaceVisibleNavigationItemPushingFromRight(_items.back());
    else
        ReplaceVisibleNavigationItemWith(_items.back());
}

void UINavigationBar::ReplaceVisibleNavigationItemWith(const Ptr<UINavigationItem>& item)
{
    if (TopItem && TopItem->ItemView())
        TopItem->ItemView()->RemoveFromParentView();
    // Stored even when it is none: the next swap then finds no old view to take out.
    TopItem = item;
    if (item)
        AddChildView(item->ItemView());
}

void UINavigationBar::ReplaceVisibleNavigationItemPushingFromRight(const Ptr<UINavigationItem>& newItem)
{
    Push(newItem);
}

void UINavigationBar::ReplaceVisibleNavigationItemPushingFromLeft(const Ptr<UINavigationItem>& newItem)
{
    Push(newItem);
}

void UINavigationBar::Push(const Ptr<UINavigationItem>& newItem)
{
    // A change needs both an old and a new item. Without an old one the new is simply shown, and
    // without a new one the old view is just taken out.
    if (!TopItem || !newItem)
        return ReplaceVisibleNavigationItemWith(newItem);
    // Held here because `TopItem` is overwritten before the old view is removed.
    const Ptr<UINavigationItem> old = TopItem;
    AddChildView(newItem->ItemView());
    TopItem = newItem;
    // The same item shown again keeps its view in place.
    if (old->ItemView() && old->ItemView() != newItem->ItemView())
        old->ItemView()->RemoveFromParentView();
}

void UINavigationBar::PushNavigationItem(const Ptr<UINavigationItem>& item, bool animated)
{
    if (std::ranges::find(_items, item) != _items.end())
        Faults::Report(LogKind::Error, fmt::format("Cannot push navigation item {} more than once", Named(item)));
    _items.push_back(item);
    if (animated)
        ReplaceVisibleNavigationItemPushingFromRight(item);
    else
        ReplaceVisibleNavigationItemWith(item);
}

void UINavigationBar::PopNavigationItem(bool animated)
{
    if (_items.size() <= 1)
        return;
    _items.pop_back();
    if (animated)
        ReplaceVisibleNavigationItemPushingFromLeft(_items.back());
    else
        ReplaceVisibleNavigationItemWith(_items.back());
}

void UINavigationBar::PopToNavigationItem(const Ptr<UINavigationItem>& item, bool animated)
{
    // The item itself stays: with A, B, C, D on the stack, popping to B erases from C on and
    // leaves A, B. For an item pushed twice, the lower entry is the one found.
    const auto found = std::ranges::find(_items, item);
    if (found == _items.end()) {
        Faults::Report(LogKind::Error,
                       fmt::format("Cannot pop from navigation item {} that isn't in stack", Named(item)));
        _items.clear();
    } else
        _items.erase(found + 1, _items.end());
    if (animated)
        ReplaceVisibleNavigationItemPushingFromLeft(item);
    else
        ReplaceVisibleNavigationItemWith(item);
}

void UINavigationBar::PopToRootNavigationItem(bool animated)
{
    if (_items.size() <= 1)
        return;
    _items.resize(1);
    if (animated)
        ReplaceVisibleNavigationItemPushingFromLeft(_items.front());
    else
        ReplaceVisibleNavigationItemWith(_items.front());
}

}

DESCRIBE(ViewKit::UINavigationBar)
{
    Base<ViewKit::UIView>();
}
