/*
 * Leads a new player through the dress-up screen in three steps: the asset panel, a particle
 * effect and the back button. CheckAndShowNextTutorial is called with the name of a step, shows
 * what is due, and closes the tutorial for good when no step is left. Init has to run first, as it
 * loads the record of finished steps.
 */
#include "features/dressup/DressupTutorial.h"

#include "controller/GameController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/widgets/BubbleText.h"

void DressupTutorial::Init(Ptr<::UserDataService> userDataService)
{
    TutorialBase::Init(PreferenceKey, std::move(userDataService));
    ReadRecord();
}

void DressupTutorial::CheckAndShowNextTutorial(const std::string& target)
{
    if (!IsActived || IsRecorded(DressupTutorialFinished))
        return;
    if (WearingBtn)
        WearingBtn->SetActive(false);
    if (DescriptionPanel)
        DescriptionPanel->SetActive(true);
    // The target tells where to start looking: the back button's name gives 3 and passes over the
    // first two steps, and an unknown name starts from the first. A Check that returns true ends
    // the call.
    int first = 1;
    if (target == DressupFirstParticleShowed)
        first = 2;
    else if (target == DressupBackBtnClicked)
        first = 3;
    if (first <= 1 &&
        Check(target, DressupAssetPanelClicked, [this] { SetAssetPanelActive(true); }, [this] { FinishAssetPanel(); }))
        return;
    if (first <= 2 && Check(target, DressupFirstParticleShowed, [this] { PlayDressupParticle(); }, [] {}))
        return;
    if (Check(
            target, DressupBackBtnClicked,
            [this] {
                if (BackBtnCanvas)
                    BackBtnCanvas->SetActive(true);
            },
            [this] { FinishBackBtnPanel(); }))
        return;
    // Reached only when no step claimed the call. The record is written at once, and from then on
    // the test at the top returns early.
    Record(DressupTutorialFinished);
    WriteRecord();
    if (DescriptionPanel)
        DescriptionPanel->SetActive(false);
    if (WearingBtn)
        WearingBtn->SetActive(true);
    if (WearingBtnGrid) {
        // The worn button has just come back into the grid, so the grid has to lay out its cells
        // again.
        WearingBtnGrid->SetEnabled(true);
        WearingBtnGrid->RepositionLater();
    }
}

void DressupTutorial::HideHighlights()
{
    for (const auto& canvas : {AssetPanelCanvas, BackBtnCanvas})
        if (canvas)
            canvas->SetActive(false);
}

void DressupTutorial::SetAssetPanelActive(bool active)
{
    if (AssetPanelCanvas)
        AssetPanelCanvas->SetActive(active);
    if (DressupDialogueText)
        DressupDialogueText->SetText(ConvertToRichText(DressupDialogueString));
    // The left panel and the done button take no touches during this step, until FinishAssetPanel
    // switches them on again.
    SetLeftPanelColliders(false);
}

void DressupTutorial::SetLeftPanelColliders(bool enabled)
{
    for (const auto& panel : {LeftPanel, DoneButton}) {
        if (!panel)
            continue;
        // Colliders on inactive objects are passed over and keep their state.
        for (const auto& collider : panel->GetComponentsInChildren<BoxCollider>())
            if (collider->GetObject()->IsActiveInHierarchy())
                collider->SetEnabled(enabled);
    }
}

void DressupTutorial::FinishAssetPanel()
{
    SetLeftPanelColliders(true);
    const auto bubble = AssetPanelCanvas ? AssetPanelCanvas->GetComponentInChildren<BubbleText>() : nullptr;
    // With a bubble only the bubble is closed; the whole canvas is switched off only when it has
    // none.
    if (bubble)
        bubble->SetActive(false, true);
    else if (AssetPanelCanvas)
        AssetPanelCanvas->SetActive(false);
}

void DressupTutorial::PlayDressupParticle()
{
    const auto game = GameController::Instance();
    if (const auto rig = Rig ? Rig : game ? game->OrthographicCameraSetup : nullptr)
        rig->PlayDressupParticleSystem();
    // Moves on by itself, since this step waits for no tap, and does so even when no rig was found
    // to play the effect.
    CheckAndShowNextTutorial(DressupFirstParticleShowed);
}

void DressupTutorial::FinishBackBtnPanel()
{
    const auto bubble = BackBtnCanvas ? BackBtnCanvas->GetComponentInChildren<BubbleText>() : nullptr;
    if (bubble)
        bubble->SetActive(false, true);
    else if (BackBtnCanvas)
        BackBtnCanvas->SetActive(false);
}

DESCRIBE(DressupTutorial)
{
    Base<TutorialBase>();
    FIELDS(AssetPanelCanvas, BackBtnCanvas, DescriptionPanel, LeftPanel, WearingBtn, DoneButton, WearingBtnGrid,
           DressupDialogueText, Rig);
    // These two may stay unset: the rig is then taken from the game controller, and the done
    // button is skipped.
    Mark(OptionalReferences{{"Rig", "DoneButton"}});
}
