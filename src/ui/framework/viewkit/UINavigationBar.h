#pragma once

#include "ui/framework/viewkit/UINavigationItem.h"
#include "ui/framework/viewkit/UIView.h"

namespace ViewKit {

class UINavigationBar;

/// What a bar's owner may be told of its items. The bar does not consult it.
class UINavigationBarDelegate {
public:
    virtual ~UINavigationBarDelegate() = default;

    virtual void DidPopItem(const Handle<UINavigationBar>& /*navigationBar*/, const Ptr<UINavigationItem>& /*item*/) {}
    virtual void DidPushItem(const Handle<UINavigationBar>& /*navigationBar*/, const Ptr<UINavigationItem>& /*item*/) {}
    virtual bool ShouldPopItem(const Handle<UINavigationBar>& /*navigationBar*/, const Ptr<UINavigationItem>& /*item*/)
    {
        return true;
    }
    virtual bool ShouldPushItem(const Handle<UINavigationBar>& /*navigationBar*/, const Ptr<UINavigationItem>& /*item*/)
    {
        return true;
    }
};

/// A stack of title items, of which the top one shows its item view as a child of the bar. Nothing moves: the
/// animated forms show the item as the plain one does.
class UINavigationBar : public UIView {
public:
    Ptr<UINavigationBarDelegate> Delegate;
    /// Plain values: nothing keeps `BackItem` up to date.
    Ptr<UINavigationItem> BackItem;
    Ptr<UINavigationItem> TopItem;

    const std::vector<Ptr<UINavigationItem>>& Items() const { return _items; }
    /// Shows the last of them, if any.
    void SetItems(std::vector<Ptr<UINavigationItem>> items, bool animate = false);

    /// Takes the top item's view out of the tree and adds the new one's; none shows nothing.
    void ReplaceVisibleNavigationItemWith(const Ptr<UINavigationItem>& item);
    void ReplaceVisibleNavigationItemPushingFromRight(const Ptr<UINavigationItem>& newItem);
    void ReplaceVisibleNavigationItemPushingFromLeft(const Ptr<UINavigationItem>& newItem);

    /// An item already on the stack is logged as an error, and pushed again all the same.
    virtual void PushNavigationItem(const Ptr<UINavigationItem>& item, bool animated);
    /// The first item is never popped.
    virtual void PopNavigationItem(bool animated);
    /// An item that is not on the stack is logged as an error and leaves the stack empty; it shows all the same.
    virtual void PopToNavigationItem(const Ptr<UINavigationItem>& item, bool animated);
    virtual void PopToRootNavigationItem(bool animated);

private:
    void Push(const Ptr<UINavigationItem>& newItem);

    std::vector<Ptr<UINavigationItem>> _items;
};

}
