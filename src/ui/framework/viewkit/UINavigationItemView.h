#pragma once

#include "ui/framework/viewkit/UINavigationItem.h"
#include "ui/framework/viewkit/UIView.h"

namespace Ui {
class Label;
}

namespace ViewKit {

class UINavigationBar;

/// What a navigation bar shows of one item: its title, in a label that the template sets.
class UINavigationItemView : public UIView {
public:
    UINavigationItemView();

    Handle<Ui::Label> TitleLabel;

    /// The nearest bar on this view's object or above it.
    Handle<UINavigationBar> NavigationBar() const;
    /// A new empty item at first.
    const Ptr<UINavigationItem>& NavigationItem() const { return _navigationItem; }
    void SetNavigationItem(Ptr<UINavigationItem> item) { _navigationItem = std::move(item); }

private:
    Ptr<UINavigationItem> _navigationItem;
};

}
