#pragma once

#include "runtime/Enum.h"
#include "runtime/Handle.h"

#include <functional>
#include <string>
#include <vector>

class Transform;

namespace ViewKit {

enum class UIMenuControllerArrowDirection : int32_t { Default, Down, Left, Right, Up };
DESCRIBE_ENUM(UIMenuControllerArrowDirection, Default, Down, Left, Right, Up)

/// One command of the edit menu.
struct UIMenuItem {
    std::function<void()> Action;
    std::string Title;
};

/// The edit menu's state: which commands it offers, where and whether it shows. It draws nothing of its own: a screen
/// that wants an edit menu shows these items itself.
struct UIMenuController {
    Handle<Transform> MenuFrame;
    UIMenuControllerArrowDirection ArrowDirection = UIMenuControllerArrowDirection::Default;
    std::vector<UIMenuItem> MenuItems;
    bool MenuVisible = false;
};

}
