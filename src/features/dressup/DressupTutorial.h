#pragma once

#include "features/quests/tutorials/TutorialBase.h"

class SceneObject;

namespace Ui {
class Label;
class Layout;
}

class OrthographicCameraSetup;

/// The first visit's three steps: pick an item, see the sparkles, press back. Each step stores its progress, so a
/// finished tutorial never shows again and an unfinished one resumes. Its end lets the quest panel's tutorial start.
class DressupTutorial : public TutorialBase {
public:
    static constexpr auto DressupAssetPanelClicked = "DressupAssetPanelClicked";
    static constexpr auto DressupFirstParticleShowed = "DressupFirstParticleShowed";
    static constexpr auto DressupBackBtnClicked = "DressupBackBtnClicked";
    static constexpr auto DressupTutorialFinished = "DressupTutorialFinished";
    static constexpr auto DressupDialogueString =
        "You can’t rule an /Orvalia\\ without looking /glamorous\\… Pick an /outfit\\!";

    Handle<SceneObject> AssetPanelCanvas, BackBtnCanvas, DescriptionPanel, LeftPanel, WearingBtn;
    /// The wardrobe's own way out, beside the stage's back button: switched off with the stage while the first step
    /// waits, so that she cannot leave before she has picked something.
    Handle<SceneObject> DoneButton;
    /// What holds the wearing button: it lays its buttons out again once the tutorial is over.
    Handle<Ui::Layout> WearingBtnGrid;
    Handle<Ui::Label> DressupDialogueText;
    /// Where the sparkles come from; the game's rig when none is given.
    Handle<OrthographicCameraSetup> Rig;

    void Init(Ptr<::UserDataService> userDataService);
    /// Runs up to the first step that is not over; `target` names the step whose trigger just happened.
    void CheckAndShowNextTutorial(const std::string& target);
    void HideHighlights();
    /// Shown to this player and not over yet.
    bool IsRunning() const { return IsActived && !IsRecorded(DressupTutorialFinished); }

private:
    void SetAssetPanelActive(bool active);
    void FinishAssetPanel();
    void PlayDressupParticle();
    void FinishBackBtnPanel();
    void SetLeftPanelColliders(bool enabled);
};
