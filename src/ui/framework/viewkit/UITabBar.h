#pragma once

#include "runtime/Signal.h"
#include "ui/framework/viewkit/UIBarItem.h"
#include "ui/framework/viewkit/UIView.h"

namespace Ui {
class Label;
}

namespace ViewKit {

class UITabBarItemView : public UIView {
public:
    Ptr<UITabBarItem> Item = New<UITabBarItem>();
    Handle<Ui::Sprite> ImageView;
    Handle<Ui::Label> TitleLabel;
    Handle<Ui::Label> BadgeLabel;
    bool Highlighted = false;
};

class UITabBar;

class UITabBarDelegate {
public:
    virtual ~UITabBarDelegate() = default;
    /// After a tap on an item that was not selected, which now is.
    virtual void ItemSelected(const Handle<UITabBar>& /*tabBar*/, const Ptr<UITabBarItem>& /*item*/) {}
};

/// Marks the selected one of its items and reports taps on the others. It does not switch tabs itself.
/// Its first items are those of the item views under it.
class UITabBar : public UIView {
public:
    Ptr<UITabBarDelegate> Delegate;

    /// The signal of a delegate that raises it. Reaching it puts that delegate in place of a delegate object set
    /// before, which is dropped.
    Signal<const Ptr<UITabBarItem>&>& ItemSelected();

    const std::vector<Ptr<UITabBarItem>>& Items() const { return _items; }
    void SetItems(std::vector<Ptr<UITabBarItem>> items);

    const Ptr<UITabBarItem>& SelectedItem() const { return _selectedItem; }
    void SetSelectedItem(const Ptr<UITabBarItem>& selectedItem);

    void Dispose() override { _clicks.clear(); }

protected:
    void OnCreate() override;

private:
    class SignalDelegate;

    void OnTabBarItemClick(const Handle<UITabBarItemView>& view);

    std::vector<Ptr<UITabBarItem>> _items;
    Ptr<UITabBarItem> _selectedItem;
    std::vector<Subscription> _clicks;
};

}
