#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
}

// Components that only name the widgets of one coin, gem or VIP display, so that the screens showing them can bind
// them alike. They have no behaviour of their own.

class AnimatedCoinContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> CoinLabel;
};

class AnimatedGemContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> GemLabel;
};

/// A display may leave out the bar, its details and the slider.
class AnimatedVIPPointsContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> VIP_LevelLabel, VipPtLabel;
    /// The fill of the points bar.
    Handle<Ui::Sprite> VipPtProgressBar, VipPtDetailsBox;
    Handle<Ui::ProgressBar> Slider;
};
