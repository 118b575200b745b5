/*
 * Leads the player through two steps in the decorate panel: an indicator first, then a tap on one
 * particular rack while the rest of the list is out of reach. CheckAndShowNextTutorial drives both
 * and is called again by the rack's own click; it hands each step's start and finish to the base
 * class's Check. What EnableClickRackDialogue freezes, DisableClickRackDialogue must release. The
 * finished record written at the end keeps later calls from starting anything.
 */
#include "features/quests/tutorials/DecoratePanelTutorial.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "ui/framework/widgets/BubbleText.h"

#include <algorithm>

void DecoratePanelTutorial::Init(Ptr<::UserDataService> userDataService)
{
    TutorialBase::Init(PreferenceKey, std::move(userDataService));
    ReadRecord();
    if (DecorateTaskIndicator)
        DecorateTaskIndicator->SetActive(false);
    if (ClickRackDialogueCanvas)
        ClickRackDialogueCanvas->SetActive(false);
}

void DecoratePanelTutorial::SetDecorateTaskIndicatorActive(bool active)
{
    if (DecorateTaskIndicator)
        DecorateTaskIndicator->SetActive(active);
}

void DecoratePanelTutorial::CheckAndShowNextTutorial(const std::string& target)
{
    if (!IsActived || IsRecorded(DecoratePanelTutorialFinished))
        return;
    // The rack's click names the second step, so the indicator's check is skipped for it.
    if (target != Task40022ClickRackFinished) {
        const bool running = Check(
            target, Task40031IndicatorFinished, [this] { SetDecorateTaskIndicatorActive(true); },
            [this] { FinishDecorateTaskIndicator(); });
        if (running)
            return;
    }
    Handle<Ui::Button> rack;
    if (!IsRecorded(Task40022ClickRackFinished)) {
        // Freezing the screen on a rack that no cell shows would leave nothing to tap: wait for a check that finds it.
        rack = FindRackButton();
        if (!rack) {
            // The earlier step is over: the next plain check, once the racks are listed, starts this one.
            ClearStep();
            return;
        }
    }
    const bool running = Check(
        target, Task40022ClickRackFinished, [this, rack] { EnableClickRackDialogue(rack); },
        [this] { DisableClickRackDialogue(); });
    if (running)
        return;
    // Reached only once Check reports the rack step as no longer running. This record makes the
    // test at the top return from then on.
    Record(DecoratePanelTutorialFinished);
    WriteRecord();
}

void DecoratePanelTutorial::FinishDecorateTaskIndicator()
{
    if (!DecorateTaskIndicator)
        return;
    if (const auto bubble = DecorateTaskIndicator->GetComponentInChildren<BubbleText>())
        bubble->SetActive(false, true);
    else
        DecorateTaskIndicator->SetActive(false);
}

// A rack is recognised by the text in its cell: the button's parent is searched for a label
// containing RackName, and the first hit wins. An empty handle means that no active cell shows it.
Handle<Ui::Button> DecoratePanelTutorial::FindRackButton() const
{
    if (!ColliderContainer)
        return {};
    for (const auto& button : ColliderContainer->GetComponentsInChildren<Ui::Button>()) {
        // Pooled cells that the list does not use keep the names they last showed.
        if (button->GetObject()->Name() != "AssetButton" || !button->GetObject()->IsActiveInHierarchy())
            continue;
        const auto cell = button->GetTransform()->Parent();
        for (const auto& label : cell->GetComponentsInChildren<Ui::Label>()) {
            if (Strings::Contains(label->Text(), RackName))
                return button;
        }
    }
    return {};
}

void DecoratePanelTutorial::SetColliders(const Handle<Transform>& container, bool enabled)
{
    if (!container)
        return;
    for (const auto& collider : container->GetComponentsInChildren<BoxCollider>(true))
        collider->SetEnabled(enabled);
}

// `rack` is used without a test, so it must not be empty.
void DecoratePanelTutorial::EnableClickRackDialogue(const Handle<Ui::Button>& rack)
{
    // The whole container is switched off first and the rack's own collider on again after it; the
    // other way round the rack would be dead too. The scroll view stops so that the cell stays
    // under its ring.
    SetColliders(ColliderContainer, false);
    if (const auto scroll = rack->GetComponentInParent<Ui::ScrollView>())
        scroll->SetEnabled(false);
    if (const auto collider = rack->GetComponent<BoxCollider>())
        collider->SetEnabled(true);
    // The step can start more than once on the same button. The list keeps its click from being
    // connected twice, which would run the check twice for one tap.
    if (std::ranges::find(_rackButtons, rack) == _rackButtons.end()) {
        _rackButtons.push_back(rack);
        rack->Clicked.Add(this, [this] { CheckAndShowNextTutorial(Task40022ClickRackFinished); });
    }
    SetColliders(ColliderContainer2, false);
    if (ClickRackDialogueCanvas)
        ClickRackDialogueCanvas->SetActive(true);
    if (ClickRackHL) {
        // The ring goes round the rack's own cell, wherever the list has put it.
        if (const auto area = Ui::RectTransform::Of(*ClickRackHL))
            area->AnchorTo(rack->GetTransform()->Parent(), -HighlightOutset, -HighlightOutset, HighlightOutset,
                           HighlightOutset);
        ClickRackHL->SetActive(true);
    }
    if (ClickRackDialogue) {
        ClickRackDialogue->SetText(ConvertToRichText(ClickRackDialogueText));
        ClickRackDialogue->SetActive(true, true);
    }
}

void DecoratePanelTutorial::DisableClickRackDialogue()
{
    // No earlier state is kept, so the colliders reached in both containers come back enabled.
    SetColliders(ColliderContainer, true);
    if (ColliderContainer) {
        // The rack is not passed in here, so the scroll view is reached through the first button
        // of that name.
        for (const auto& button : ColliderContainer->GetComponentsInChildren<Ui::Button>()) {
            if (button->GetObject()->Name() == "AssetButton") {
                if (const auto scroll = button->GetComponentInParent<Ui::ScrollView>())
                    scroll->SetEnabled(true);
                break;
            }
        }
    }
    SetColliders(ColliderContainer2, true);
    if (ClickRackHL)
        ClickRackHL->SetActive(false);
    if (ClickRackDialogue) {
        // The canvas stays up until the bubble reports that it has gone, so the action is set
        // before the bubble is told to leave. A bubble already inactive right after that call has
        // its canvas hidden below, without waiting for the report.
        ClickRackDialogue->OnDisappearedAction = Weak(this, [this] {
            if (ClickRackDialogueCanvas)
                ClickRackDialogueCanvas->SetActive(false);
        });
        ClickRackDialogue->SetActive(false, true);
        if (!ClickRackDialogue->IsActive() && ClickRackDialogueCanvas)
            ClickRackDialogueCanvas->SetActive(false);
    }
}

DESCRIBE(DecoratePanelTutorial)
{
    Base<TutorialBase>();
    FIELDS(DecorateTaskIndicator, ClickRackDialogueCanvas, ClickRackDialogue, ClickRackHL, ColliderContainer,
           ColliderContainer2);
}
