/*
 * The data of a bar's buttons and tabs, with no behaviour of its own; items start disabled and
 * unhighlighted, so whoever makes one has to set `IsEnabled` for an enabled item.
 */
#pragma once

#include "runtime/Handle.h"

#include <string>

namespace Ui {
class Sprite;
}

namespace ViewKit {

class UITabBar;
class UITabBarItemView;

struct UIBarItem {};

struct UIBarButtonItem : UIBarItem {
    bool IsEnabled = false;
    std::string Title;
};

struct UITabBarItem : UIBarButtonItem {
    /// Set by the bar that shows the item, as is `Highlighted`.
    Handle<UITabBar> TabBar;
    bool Highlighted = false;
    std::string BadgeValue;
    Handle<Ui::Sprite> SelectedImage;
    Handle<Ui::Sprite> FinishedSelectedImage;
    Handle<Ui::Sprite> FinishedUnselectedImage;
    Handle<UITabBarItemView> ItemView;
};

}
