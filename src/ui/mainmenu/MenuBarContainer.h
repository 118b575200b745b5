#pragma once

#include "engine/scene/Component.h"

class AnimatedCoinContainer;
class AnimatedGemContainer;
class AnimatedVIPPointsContainer;
class AnimatedXPContainer;
class MapButtonContainer;
class OrderButtonContainer;

namespace Ui {
class Button;
class Label;
class Widget;
}

/// The main menu's buttons, as its template places them: the feature buttons, the quest and settings buttons and the
/// counts of what is ready.
class MenuBarContainer : public Component {
public:
    /// The column of the top right and the columns of the timed events and the offers beside it: they show on the main
    /// screen and the map only, where no tab's screen lies under them.
    Handle<SceneObject> TopRightMenuBar, EventIndicatorBar;
    /// The status bar's level, VIP points, coins and gems, beside the bar.
    Handle<AnimatedXPContainer> XPContainer;
    Handle<AnimatedVIPPointsContainer> VIPContainer;
    Handle<AnimatedCoinContainer> CoinConainer;
    Handle<AnimatedGemContainer> GemConainer;
    Handle<Ui::Button> DecorateButton, DressupButton, ContestButton, QuestButton, SettingsButton, ProfileButton;
    /// The order button with the count of the ready slots, shown while it is not 0.
    Handle<::OrderButtonContainer> OrderButtonContainer;
    /// The map's and the contests' buttons with their counts of what is ready.
    Handle<::MapButtonContainer> MapButtonContainer, ContestButtonContainer;
    Handle<SceneObject> QuestBadge;
    Handle<Ui::Widget> Grid;

    /// Lays the buttons out again, after some were shown or hidden.
    void RefreshUI();
};
