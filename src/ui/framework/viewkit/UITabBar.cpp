/*
 * Tracks the items of a tab bar, highlights the selected one and turns clicks on item views into
 * delegate calls. OnCreate gathers the items from the child views, and SetItems links them to the
 * bar and subscribes to their clicks. A click selects first and notifies afterwards, while
 * SetSelectedItem called from code notifies nobody.
 */
#include "ui/framework/viewkit/UITabBar.h"

#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

namespace ViewKit {

class UITabBar::SignalDelegate final : public UITabBarDelegate {
public:
    Signal<const Ptr<UITabBarItem>&> Selected;
    void ItemSelected(const Handle<UITabBar>&, const Ptr<UITabBarItem>& item) override { Selected.Raise(item); }
};

Signal<const Ptr<UITabBarItem>&>& UITabBar::ItemSelected()
{
    auto own = Delegate.As<SignalDelegate>();
    if (!own) {
        own = New<SignalDelegate>();
        Delegate = own;
    }
    return own->Selected;
}

void UITabBar::OnCreate()
{
    std::vector<Ptr<UITabBarItem>> items;
    for (const auto& view : GetComponentsInChildren<UITabBarItemView>(true)) {
        // SetItems finds the view to listen to through the item, so this link has to be in place
        // first.
        view->Item->ItemView = view;
        items.push_back(view->Item);
    }
    SetItems(std::move(items));
}

void UITabBar::SetItems(std::vector<Ptr<UITabBarItem>> items)
{
    _clicks.clear();
    // Old items are unlinked before new ones are linked, so an item found in both lists ends up
    // belonging to this bar.
    for (const auto& item : std::exchange(_items, std::move(items))) {
        item->TabBar = nullptr;
        item->Highlighted = false;
    }
    for (const auto& item : _items) {
        item->TabBar = this;
        item->Highlighted = false;
        // An item without a view gets no click subscription and can be selected only from code.
        if (const auto view = item->ItemView) {
            const auto listener = Ui::EventListener::Get(view->GetObject());
            _clicks.push_back(listener->Clicked.Subscribe(this, [this, view](auto&&...) { OnTabBarItemClick(view); }));
        }
    }
}

void UITabBar::SetSelectedItem(const Ptr<UITabBarItem>& selectedItem)
{
    if (selectedItem == _selectedItem)
        return;
    if (_selectedItem)
        _selectedItem->Highlighted = false;
    _selectedItem = selectedItem;
    if (_selectedItem)
        _selectedItem->Highlighted = true;
}

void UITabBar::OnTabBarItemClick(const Handle<UITabBarItemView>& view)
{
    const auto item = view->Item;
    if (item == _selectedItem)
        return;
    SetSelectedItem(item);
    item->ItemView = view;
    // The local copy keeps the delegate alive should its handler replace the Delegate field during
    // the call.
    if (const auto delegate = Delegate)
        delegate->ItemSelected(item->TabBar, _selectedItem);
}

}

DESCRIBE(ViewKit::UITabBarItemView)
{
    Base<ViewKit::UIView>();
    FIELDS(ImageView, TitleLabel, BadgeLabel);
    Mark(OptionalReferences{{"ImageView", "TitleLabel", "BadgeLabel"}});
}

DESCRIBE(ViewKit::UITabBar)
{
    Base<ViewKit::UIView>();
}
