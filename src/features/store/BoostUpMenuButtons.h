#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Button;
class Label;
class Widget;
}

/// The menu bar's two boosts, bigger tips and faster sales, each with the time it has left while it runs; a tap opens
/// the boost-up panel on it. Shown from the level that unlocks each, while no feature screen is open.
class BoostUpMenuButtons : public Component {
public:
    Handle<Ui::Button> TipsBoostButton, SoldOutBoostButton;
    Handle<Ui::Label> TipsBoostTimeLabel, SoldOutBoostTimeLabel;
    /// The pills that hold the times, away while a boost is not running.
    Handle<Ui::Widget> TipsBoostTime, SoldOutBoostTime;

private:
    void OnFirstFrame() override;
    void Refresh();
    static void Open(bool tips);

    std::vector<Subscription> _watches;
};
