#pragma once

#include "engine/scene/Component.h"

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
    Handle<Ui::Button> OrderButton, DecorateButton, DressupButton, MapButton, ContestButton, QuestButton,
        SettingsButton, ProfileButton;
    /// Shown while their count is not 0.
    Handle<Ui::Label> OrderReadyLabel, MapReadyLabel, ContestReadyLabel;
    Handle<SceneObject> QuestBadge;
    Handle<Ui::Widget> Grid;

    /// Lays the buttons out again, after some were shown or hidden.
    void RefreshUI();
    void RefreshGrowthFundIndicator() {}
};
