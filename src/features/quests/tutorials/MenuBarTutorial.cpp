/*
 * Points the player at the quest button and switches off the colliders of the bar's other buttons
 * until it is tapped. Init reads the stored keys; CheckAndShowNextTutorial then passes two
 * callbacks to Check, which runs EnableQuestClick when the step starts and DisableQuestClick when
 * the awaited target arrives. Both go through SetHeldButtons, so what one holds back the other
 * releases.
 */
#include "features/quests/tutorials/MenuBarTutorial.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/BubbleText.h"

namespace {

// Searches depth first and returns the first match below `root`, whose own name is not tested;
// empty when nothing matches.
Handle<Transform> FindNamed(const Handle<Transform>& root, std::string_view name)
{
    if (!root)
        return {};
    for (const auto& child : root->Children()) {
        if (child->GetObject()->Name() == name)
            return child;
        if (auto found = FindNamed(child, name))
            return found;
    }
    return {};
}

}

void MenuBarTutorial::Init(Handle<Transform> menuBar, Ptr<::UserDataService> userDataService)
{
    TutorialBase::Init(PreferenceKey, std::move(userDataService));
    _menuBar = std::move(menuBar);
    ReadRecord();
    // Shown again while its step runs: the step stays on screen, and its key stays in the record until it ends.
    if (CurrentStep && *CurrentStep == QuestClickFinished && !IsRecorded(MenuBarPanelTutorialFinished)) {
        // ReadRecord has just replaced the set with the stored one, which may lack this key.
        // Without it Check would see a running step that is not recorded, return true at each call
        // and never end it.
        Record(QuestClickFinished);
        return;
    }
    if (Canvas)
        Canvas->SetActive(false);
}

void MenuBarTutorial::CheckAndShowNextTutorial(const std::string& target)
{
    if (!IsActived || IsRecorded(MenuBarPanelTutorialFinished))
        return;
    const bool running =
        Check(target, QuestClickFinished, [this] { EnableQuestClick(); }, [this] { DisableQuestClick(); });
    if (running)
        return;
    Record(MenuBarPanelTutorialFinished);
    WriteRecord();
}

void MenuBarTutorial::SetHeldButtons(bool enabled)
{
    for (const char* name : HeldButtons) {
        // Names that the bar lacks are skipped.
        if (const auto button = FindNamed(_menuBar, name)) {
            for (const auto& collider : button->GetComponentsInChildren<BoxCollider>(true))
                collider->SetEnabled(enabled);
        }
    }
}

void MenuBarTutorial::EnableQuestClick()
{
    SetHeldButtons(false);
    if (Canvas)
        Canvas->SetActive(true);
    if (QuestClickHL)
        QuestClickHL->SetActive(true);
    if (QuestClickText)
        QuestClickText->SetText(ConvertToRichText(QuestClickDialogueText));
    if (QuestClickDialogue) {
        QuestClickDialogue->SetText(ConvertToRichText(QuestClickDialogueText));
        QuestClickDialogue->SetActive(true, true);
    }
}

void MenuBarTutorial::DisableQuestClick()
{
    SetHeldButtons(true);
    if (QuestClickHL)
        QuestClickHL->SetActive(false);
    if (QuestClickDialogue) {
        // Set before the bubble is told to close, so that the canvas, which stays visible for the
        // closing animation, is hidden at its end.
        QuestClickDialogue->OnDisappearedAction = Weak(this, [this] {
            if (Canvas)
                Canvas->SetActive(false);
        });
        QuestClickDialogue->SetActive(false, true);
        // A bubble without a closing animation is gone at once and calls nobody.
        if (!QuestClickDialogue->IsActive() && Canvas)
            Canvas->SetActive(false);
    } else if (Canvas) {
        Canvas->SetActive(false);
    }
}

DESCRIBE(MenuBarTutorial)
{
    Base<TutorialBase>();
    Mark(OptionalReferences{{"QuestClickDialogue", "QuestClickText"}});
    FIELDS(Canvas, QuestClickHL, QuestClickDialogue, QuestClickText);
}
