/*
 * Gives each new item view an item of its own and finds the bar it lies in.
 */
#include "ui/framework/viewkit/UINavigationItemView.h"

#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UINavigationBar.h"

namespace ViewKit {

UINavigationItemView::UINavigationItemView() : _navigationItem(New<UINavigationItem>()) {}

Handle<UINavigationBar> UINavigationItemView::NavigationBar() const
{
    // Looked up at each call, so the answer follows the view when it moves.
    return GetComponentInParent<UINavigationBar>();
}

}

DESCRIBE(ViewKit::UINavigationItemView)
{
    Base<ViewKit::UIView>();
    FIELDS(TitleLabel);
}
