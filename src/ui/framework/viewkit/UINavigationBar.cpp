#include "ui/framework/viewkit/UINavigationBar.h"

#include "kits/widgets/Label.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

Handle<UINavigationBar> UINavigationItemView::NavigationBar() const
{
    return GetComponentInParent<UINavigationBar>();
}

void UINavigationBar::SetItems(std::vector<Ptr<UINavigationItem>> items)
{
    _items = std::move(items);
    if (!_items.empty())
        ReplaceVisibleNavigationItemWith(_items.back());
}

void UINavigationBar::PushNavigationItem(const Ptr<UINavigationItem>& item)
{
    if (std::ranges::count(_items, item) > 0)
        Log::Error("Cannot push navigation item {} more than once", item->Title);
    _items.push_back(item);
    ReplaceVisibleNavigationItemWith(item);
}

void UINavigationBar::PopNavigationItem()
{
    if (_items.size() > 1)
        SetItems({_items.begin(), _items.end() - 1});
}

void UINavigationBar::PopToNavigationItem(Ptr<UINavigationItem> item)
{
    if (const auto found = std::ranges::find(_items, item); found != _items.end()) {
        _items.erase(found + 1, _items.end());
    } else {
        Log::Error("Cannot pop from navigation item {} that isn't in stack", item->Title);
        _items.clear();
    }
    ReplaceVisibleNavigationItemWith(item);
}

void UINavigationBar::PopToRootNavigationItem()
{
    if (_items.size() > 1)
        SetItems({_items.front()});
}

void UINavigationBar::ReplaceVisibleNavigationItemWith(const Ptr<UINavigationItem>& item)
{
    if (_topItem && _topItem->ItemView)
        _topItem->ItemView->RemoveFromParentView();
    _topItem = item;
    if (item)
        AddChildView(item->ItemView);
}

}

DESCRIBE(ViewKit::UINavigationItemView)
{
    Base<ViewKit::UIView>();
    FIELDS(TitleLabel);
}

DESCRIBE(ViewKit::UINavigationBar)
{
    Base<ViewKit::UIView>();
}
