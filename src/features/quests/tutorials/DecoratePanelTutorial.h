#pragma once

#include "features/quests/tutorials/TutorialBase.h"

#include <vector>

class BubbleText;
class SceneObject;
class Transform;

namespace Ui {
class Button;
}

/// Leads the placing of the second rack of the first stocking task, and then the choice of the Elegant Rack.
class DecoratePanelTutorial : public TutorialBase {
public:
    static constexpr int IndicatorTask40031Id = 40031;
    static constexpr auto Task40031IndicatorFinished = "Task40022IndicatorFinished";
    static constexpr auto Task40022ClickRackFinished = "Task40022ClickRackFinished";
    static constexpr auto DecoratePanelTutorialFinished = "DecoratePanelTutorialFinished";
    static constexpr auto RackName = "Elegant Rack";
    /// How far the ring round the rack's cell stands out of it.
    static constexpr float HighlightOutset = 6;
    static constexpr auto ClickRackDialogueText =
        "It all starts with a /small step\\… or a /rack\\ in this case! Select "
        "the /Elegant Rack\\ and /place\\ it /one more time\\!";

    Handle<SceneObject> DecorateTaskIndicator;
    Handle<SceneObject> ClickRackDialogueCanvas;
    Handle<BubbleText> ClickRackDialogue;
    Handle<SceneObject> ClickRackHL;
    /// The catalogue's cells lie under it.
    Handle<Transform> ColliderContainer;
    /// The screen's other controls.
    Handle<Transform> ColliderContainer2;

    void Init(Ptr<::UserDataService> userDataService);
    void CheckAndShowNextTutorial(const std::string& target);
    void SetDecorateTaskIndicatorActive(bool active);

private:
    void FinishDecorateTaskIndicator();
    /// The button of the catalogue cell that shows the rack; empty when no cell does.
    Handle<Ui::Button> FindRackButton() const;
    void EnableClickRackDialogue(const Handle<Ui::Button>& rack);
    void DisableClickRackDialogue();
    void SetColliders(const Handle<Transform>& container, bool enabled);

    /// The cells' buttons that end the rack step when tapped. The list's pool may show the rack in another cell when
    /// the step starts again, and that cell must end it too.
    std::vector<Handle<Ui::Button>> _rackButtons;
};
