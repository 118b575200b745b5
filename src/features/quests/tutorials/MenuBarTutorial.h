#pragma once

#include "features/quests/tutorials/TutorialBase.h"

class BubbleText;
class SceneObject;
class Transform;

namespace Ui {
class Label;
}

/// Once the first quest has paid, points at the quest button and holds the menu bar's other buttons back.
class MenuBarTutorial : public TutorialBase {
public:
    static constexpr int QuestClickId = 4001;
    static constexpr auto QuestClickFinished = "TutorialPressQuestButton";
    static constexpr auto MenuBarPanelTutorialFinished = "MenuBarPanelTutorialFinished";
    static constexpr auto QuestClickDialogueText = "The /best way\\ to grow your /Marivel\\ is by taking on /Quests\\!";
    /// The buttons of the bar that wait while the quest button is pointed at.
    /// "OrderButton" is what this game's menu bar calls the order button's holder.
    static constexpr std::array<const char*, 6> HeldButtons{"AdsOfferButton",       "DressupButton", "DecorateButton",
                                                            "OrderButtonContainer", "OrderButton",   "SettingsButton"};

    Handle<SceneObject> Canvas;
    Handle<SceneObject> QuestClickHL;
    /// The speech bubble, or in its place a plain label that says the same.
    Handle<BubbleText> QuestClickDialogue;
    Handle<Ui::Label> QuestClickText;

    /// `menuBar` holds the bar's buttons.
    void Init(Handle<Transform> menuBar, Ptr<::UserDataService> userDataService);
    void CheckAndShowNextTutorial(const std::string& target);

private:
    void EnableQuestClick();
    void DisableQuestClick();
    void SetHeldButtons(bool enabled);

    Handle<Transform> _menuBar;
};
