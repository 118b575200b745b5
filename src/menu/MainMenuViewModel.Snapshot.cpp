/*
 * Runs the boutique snapshot flow of the main menu: it clears the screen for the picture, captures
 * it, previews it, and then saves, shares, hands over or drops the result. OnEnterSnapshotBoutique
 * records the interface state that OnLeaveSnapshotBoutique later puts back, so the two work as a
 * pair around everything else. BoutiqueSnapshotTexture carries the picture from the capture to the
 * save, confirm and share steps, and each of them tests it for being empty. Sharing goes through
 * the advice popup, then an image upload, and ends in a command on the status bar.
 */
#include "menu/MainMenuViewModel.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestService.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "kits/binding/ServiceContainer.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "player/GameServices.h"
#include "runtime/Log.h"
#include "runtime/time/Clock.h"
#include "services/platform/SaveToGalleryService.h"
#include "services/platform/ScreenCapturer.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/viewmodels/LoadingStatus.h"
#include "world/FurnitureService.h"

using Vessa::Services::SaveToGallery::ISaveToGalleryService;

namespace {

// The controller must already exist, since the instance is dereferenced directly.
GameController& Game()
{
    return *GameController::Instance();
}

// Gives an empty handle when no object carries the tag, so callers test the result before using
// it.
Handle<Camera> WorldOverlayCamera()
{
    const auto object = Scene::FindWithTag("WorldOverlayCamera");
    return object ? object->GetComponent<Camera>() : nullptr;
}

}

// The callback is stored before the command runs, so it is in place when the flow opens.
// OnBoutiqueSnapshotConfirmed calls it with the picture, and an empty callback is allowed.
void MainMenuViewModel::EnterBoutiqueSnapshot(BoutiqueSnapshotMode mode,
                                              std::function<void(Handle<Texture2D>)> callback)
{
    _currentBoutiqueSnapshotCallback = std::move(callback);
    FirstOpenTakeBoutiqueSnapshotPanelAndHideUICommand.Execute(mode);
}

void MainMenuViewModel::OnEnterSnapshotBoutique(BoutiqueSnapshotMode mode)
{
    // A second entry must not get past this test. It would record the already hidden slot panel
    // and the None status bar as the state to go back to, and leaving would then restore a hidden
    // interface.
    if (CurrentBoutiqueSnapshotMode.Get() != BoutiqueSnapshotMode::Null || mode == BoutiqueSnapshotMode::Null)
        return;
    auto& game = Game();
    game.IsSnapshotStat = true;
    CurrentBoutiqueSnapshotMode = mode;
    game.CharacterService->ShowCharacters(false);
    game.FurnitureService->CanSelectFurniture = false;
    game.SetSnapCamera(true);
    // Read before the next line hides the panel; afterwards the value would be false whatever the
    // player had open.
    _snapshotSlotBarIsActive = SlotPanel->IsShow;
    SlotPanel->IsShow = false;
    SlotPanel->CanHide = false;
    ShowMainMenuBar = false;
    // Also read before it is overwritten. The enum is kept as an int and cast back to the same
    // type on leaving.
    _prevBarType = static_cast<int>(StatusBar->CurrentStatusBarType.Get());
    StatusBar->SetStatus(StatusBarViewModel::StatusBarType::None);
    game.CanClickToClose = false;
    // The scene may have no overlay camera at all.
    if (const auto overlay = WorldOverlayCamera()) {
        // The overlay may already have been off, so its state is remembered and leaving does not
        // switch it on by mistake.
        _overlayCameraWasEnabled = overlay->IsEnabled();
        overlay->SetEnabled(false);
    }
    // Comes last, so the panel opens with the mode set and the rest of the interface already out
    // of the way.
    OpenTakeBoutiqueSnapshotPanelCommand.Execute();
}

void MainMenuViewModel::OnLeaveSnapshotBoutique()
{
    auto& game = Game();
    CurrentBoutiqueSnapshotMode = BoutiqueSnapshotMode::Null;
    // Drops the callback together with whatever it captured, so one request's callback cannot
    // receive a later picture. Anyone who needs it must call it before leaving.
    _currentBoutiqueSnapshotCallback = {};
    game.FurnitureService->CanSelectFurniture = true;
    game.SetSnapCamera(false);
    SlotPanel->IsShow = _snapshotSlotBarIsActive;
    SlotPanel->CanHide = true;
    ShowMainMenuBar = true;
    StatusBar->SetStatus(static_cast<StatusBarViewModel::StatusBarType>(_prevBarType));
    game.CanClickToClose = true;
    if (const auto overlay = WorldOverlayCamera())
        overlay->SetEnabled(_overlayCameraWasEnabled);
    game.IsSnapshotStat = false;
    // Entering made the shoppers unselectable; in Normal nothing else would undo it.
    if (_state == MainState::Normal)
        game.CharacterService->ShowCharacters(true);
}

// Unlike confirming, this neither calls the stored callback nor reports a snapshot to quests and
// events.
void MainMenuViewModel::CancelSnapshot()
{
    ShowBoutiqueSnapshotPreview = false;
    ShowTakeBoutiqueSnapShot = false;
    OnLeaveSnapshotBoutique();
}

// The take and preview panels replace each other: the one is hidden before the other is shown,
// here and in OpenPreviewPanel.
void MainMenuViewModel::OpenTakePanel()
{
    ShowBoutiqueSnapshotPreview = false;
    ShowTakeBoutiqueSnapShot = true;
}

void MainMenuViewModel::OpenPreviewPanel()
{
    ShowTakeBoutiqueSnapShot = false;
    ShowBoutiqueSnapshotPreview = true;
}

void MainMenuViewModel::TakeSnapshot()
{
    const auto capturer = Game().ScreenCapturer;
    const auto failed =
        Weak(this, [this] { ShowAlert(AlertFactory::Create("Snapshot fail", "Snapshot fail", false, "Okay")); });
    if (!capturer) {
        failed();
        return;
    }
    // The capture camera draws the boutique alone; the picture takes the capturer's own format. It keeps its own
    // backdrop: cleared to black, the picture showed a dark band above the walls, where the street ends.
    const auto camera = capturer->GetComponent<Camera>();
    // Both values have to be read before HideAllOtherCameras, so that the assignments after it can
    // put the camera's own backdrop back.
    const auto clearFlags = camera->ClearFlags;
    const auto background = camera->BackgroundColor;
    // HideAllOtherCameras returns the function that undoes it. It sits behind a shared pointer
    // because the success and failure callbacks both hold it, and whichever runs calls it first.
    auto restore = std::make_shared<std::function<void()>>(Vessa::ScreenCapturer::HideAllOtherCameras(camera));
    camera->ClearFlags = clearFlags;
    camera->BackgroundColor = background;
    // The area is the whole screen from the origin: at 1920 by 1080 it is Rect{0, 0, 1920, 1080}.
    capturer->CaptureScreen(Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                            Weak(this,
                                 [this, restore](Handle<Texture2D> texture) {
                                     (*restore)();
                                     // The capturer's own texture, which the next capture overwrites; never destroyed
                                     // here.
                                     BoutiqueSnapshotTexture = texture;
                                     // The texture is set first, so the preview opens on the new
                                     // picture.
                                     OpenBoutiqueSnapshotPreviewCommand.Execute();
                                 }),
                            [restore, failed] {
                                (*restore)();
                                failed();
                            });
}

// Quests and events are told separately, and either may be absent without stopping the other.
void MainMenuViewModel::ReportSnapshot()
{
    const int boutiqueId = Game().CurrentBoutiqueId;
    if (const auto quests = Game().QuestService())
        quests->TakeSnapshotBoutique(boutiqueId);
    if (const auto events = EventController::Instance())
        events->TakeSnapshotBoutique(boutiqueId);
}

// On success the texture is emptied before the snapshot is reported. A later confirm then finds no
// picture and does not report the saved one again.
void MainMenuViewModel::SaveToGallery()
{
    const auto notSaved = Weak(this, [this] { ShowAlert(AlertFactory::CreateSaveImageFaileAlert()); });
    const auto saved = Weak(this, [this] {
        ShowAlert(AlertFactory::CreateBoutiqueSnapshotSavedAlert(), Weak(this, [this] {
                      BoutiqueSnapshotTexture = {};
                      CancelTakeBoutiqueSnapshotPanelCommand.Execute();
                      ReportSnapshot();
                  }));
    });
    const Handle<Texture2D> texture = BoutiqueSnapshotTexture;
    const auto gallery = ServiceContainer::TryResolve<ISaveToGalleryService>();
    if (!texture || !gallery) {
        notSaved();
        return;
    }
    // Failure can arrive in two ways, as an exception from encoding or starting the save, or as
    // false in the callback. Both lead to the same alert.
    try {
        const auto png = texture->EncodeToPng();
        gallery->SaveImageToPhotoAlbum(png, "snapshot_", "png",
                                       [saved, notSaved](bool ok) { ok ? saved() : notSaved(); });
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        notSaved();
    }
}

// Without a picture, the callback and the report are skipped, but the panels still close and the
// interface is still restored.
void MainMenuViewModel::OnBoutiqueSnapshotConfirmed()
{
    ShowBoutiqueSnapshotPreview = false;
    ShowTakeBoutiqueSnapShot = false;
    if (const Handle<Texture2D> texture = BoutiqueSnapshotTexture) {
        if (_currentBoutiqueSnapshotCallback)
            _currentBoutiqueSnapshotCallback(texture);
        ReportSnapshot();
    }
    // Must stay after the callback has been called, because leaving empties it.
    OnLeaveSnapshotBoutique();
}

// False while there is no profile. ShareSnapshot puts the club's display name on its button, so
// sharing depends on having a club.
bool MainMenuViewModel::ShowShareBoutiqueSnapshotButton() const
{
    // The picture goes to the player's club.
    const auto profile = DynamoDBService::MyUserProfile();
    return profile && profile->HasClub();
}

void MainMenuViewModel::ShareSnapshot()
{
    if (!BoutiqueSnapshotTexture.Get() || !AskForAdvice)
        return;
    AskForAdvice->DefaultText = "Like this boutique?";
    // Zero stands for no active contest, and is also the result when the status bar or its
    // indicator is missing. The general question set above then stays.
    const int contestId =
        StatusBar && StatusBar->ContestIndicatorViewModel ? StatusBar->ContestIndicatorViewModel->ActiveContestId : 0;
    const auto contests = GameServices::Contests();
    // The contest wording needs a found contest that is about boutiques. With the title "Spring"
    // the text becomes "Like this boutique for Spring?".
    if (const auto contest = contestId != 0 && contests ? contests->GetContest(contestId) : nullptr;
        contest && contest->IsBoutiqueContest())
        AskForAdvice->DefaultText = fmt::format("Like this boutique for {}?", contest->Title);
    AskForAdvice->DefaultBtnText = fmt::format("Share to {}", ClubService()->MyClubInfo.Get()->ClubDisplayName);
    // The popup is shared with other screens: its message comes here this time.
    AskForAdvice->OnSendAdvice = Weak(this, [this](const std::string& text) { OnSendAdvice(text); });
    AskForAdvice->Texture = BoutiqueSnapshotTexture.Get();
    // Enabled last, once the texts, handler and picture are all in place.
    AskForAdvice->Enabled = true;
}

void MainMenuViewModel::OnSendAdvice(const std::string& text)
{
    AskForAdvice->Enabled = false;
    // Kept on the popup because the upload answers through a callback, and OnSendAdviceFinish
    // reads the text from there.
    AskForAdvice->FinalText = text;
    const auto contests = GameServices::Contests();
    const Handle<Texture2D> picture = BoutiqueSnapshotTexture;
    const auto answered = Weak(this, [this](bool success, const std::string& address) {
        // The chat draws a shared boutique from its thumbnail: the uploaded picture is both.
        if (success)
            OnSendAdviceFinish(LoadingStatus::SUCCESS, address, address);
        else
            ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
    });
    // With no contest service or no picture nothing is uploaded, and the same handler is called
    // with false to show the network alert.
    if (contests && picture)
        // The record is named by the steady clock's time in the player's own zone.
        contests->UploadImage(picture, Clock::SteadyNow().ToString(), false, answered);
    else
        answered(false, "");
}

void MainMenuViewModel::OnSendAdviceFinish(LoadingStatus status, const std::string& orgPath,
                                           const std::string& thumbPath)
{
    if (status != LoadingStatus::SUCCESS)
        return;
    ShowAlert(AlertFactory::CreateCustomAlert("SUBMITTED", ""));
    // The three fields are joined by ";;" in the order text, picture, thumbnail. The text "Nice"
    // with the path "a/b" for both gives "Nice;;a/b;;a/b"; without the popup the first field is
    // empty, giving ";;a/b;;a/b".
    if (StatusBar)
        StatusBar->ShareBoutiqueCommand.Execute(
            fmt::format("{};;{};;{}", AskForAdvice ? AskForAdvice->FinalText : "", orgPath, thumbPath));
}
