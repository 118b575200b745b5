#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Label;
}

/// The daily specials' button on the main menu bar, with the time left of the day's items. Shown while the day has
/// items, daily specials are open to the player and no feature screen is open.
class DailySpecialMenuButton : public Component {
public:
    Handle<Ui::Button> DailySpecialButton;
    Handle<Ui::Label> DailySpecialTimerLabel;

private:
    void OnFirstFrame() override;
    void OnDestroy() override;
    void Refresh();

    std::vector<Subscription> _watches;
};
