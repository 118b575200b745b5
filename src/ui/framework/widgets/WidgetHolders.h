#pragma once

#include "engine/scene/Component.h"

class AnimatedMapButton;
class AnimatedOrderButton;

namespace Ui {
class Button;
class Label;
class Panel;
class Sprite;
}

// Components that only name the widgets of a template for the view around them.

class AnimatedExplodingButtons : public Component {
public:
    Handle<Transform> Origin;
    std::vector<Handle<Transform>> Buttons;
};

class AnimatedXPContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> LevelLabel, XpLabel;
    Handle<Ui::Sprite> XpProgressBar, XpDetailsBox;
};

class MultiStatusBehaviour : public Component {
public:
    Handle<Ui::Label> TitleLabel, InformationLabel;
    Handle<Ui::Sprite> Icon, Info;
    Handle<Ui::Button> Btn;
};

/// The map button's parts: the button, its count's label and its animation.
class MapButtonContainer : public Component {
public:
    Handle<Ui::Button> Button;
    Handle<Ui::Label> MapIndicatorLabel;
    Handle<::AnimatedMapButton> AnimatedMapButton;
};

/// The order button's parts: the button, the count of the ready slots and its animation.
class OrderButtonContainer : public Component {
public:
    Handle<Ui::Label> CatalogIndicatorLabel;
    Handle<Ui::Button> Button;
    Handle<::AnimatedOrderButton> AnimatedOrderButton;
};

/// Catches touches in front of everything: the root of "Views/UI/ScreenBlockerView".
class ScreenBlocker : public Component {
public:
    Handle<Ui::Panel> Panel;
    Handle<Ui::Button> Button;
};
