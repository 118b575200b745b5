#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Label;
}

/// The menu bar's two boosts, bigger tips and faster sales, each with the time it has left; a tap opens the boost-up
/// panel on it. Shown from the level that unlocks each, while no feature screen is open.
class BoostUpMenuButtons : public Component {
public:
    Handle<Ui::Button> TipsBoostButton, SoldOutBoostButton;
    Handle<Ui::Label> TipsBoostTimeLabel, SoldOutBoostTimeLabel;

private:
    void OnFirstFrame() override;
    void Refresh();
    static void Open(bool tips);

    std::vector<Subscription> _watches;
};
