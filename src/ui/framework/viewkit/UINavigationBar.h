#pragma once

#include "ui/framework/viewkit/UIBarItem.h"
#include "ui/framework/viewkit/UIView.h"

namespace Ui {
class Label;
}

namespace ViewKit {

class UINavigationBar;
class UINavigationItemView;

struct UINavigationItem {
    std::string Title;
    Handle<UIView> TitleView;
    /// Must be set before a bar shows the item.
    Handle<UINavigationItemView> ItemView;
    bool HidesBackButton = false;
    std::vector<Ptr<UIBarButtonItem>> LeftBarButtonItems;
    std::vector<Ptr<UIBarButtonItem>> RightBarButtonItems;
};

class UINavigationItemView : public UIView {
public:
    Handle<Ui::Label> TitleLabel;
    Ptr<UINavigationItem> NavigationItem = New<UINavigationItem>();

    Handle<UINavigationBar> NavigationBar() const;
};

/// A stack of title items, of which the top one shows. Nothing here animates.
class UINavigationBar : public UIView {
public:
    const std::vector<Ptr<UINavigationItem>>& Items() const { return _items; }
    const Ptr<UINavigationItem>& TopItem() const { return _topItem; }
    void SetItems(std::vector<Ptr<UINavigationItem>> items);

    void PushNavigationItem(const Ptr<UINavigationItem>& item);
    /// The first item stays.
    void PopNavigationItem();
    void PopToNavigationItem(Ptr<UINavigationItem> item);
    void PopToRootNavigationItem();

private:
    void ReplaceVisibleNavigationItemWith(const Ptr<UINavigationItem>& item);

    std::vector<Ptr<UINavigationItem>> _items;
    Ptr<UINavigationItem> _topItem;
};

}
