// The viewers of the outfits and boutiques that club members share in the chat.

#include "menu/statusbar/StatusBarViewModel.h"
#include "bundles/DownloadProgressViewModel.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/ChatInfo.h"
#include "features/contests/ContestService.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "menu/MainMenuViewModel.h"
#include "runtime/text/Parse.h"
#include "simulation/CharacterService.h"
#include "simulation/OrthographicCharacter.h"
#include "social/UserProfile.h"

using Korrin::Services::ContestService;
using Korrin::Services::DialogPosition;

namespace {

// Takes the first child of the character root as the figure. The handle is empty if the rig, the
// root or the child is missing, so callers test it.
Handle<Transform> DressupFigure(const GameController& game)
{
    const auto rig = game.OrthographicCameraSetup;
    return rig && rig->CharacterRoot && rig->CharacterRoot->ChildCount() > 0 ? rig->CharacterRoot->Child(0)
                                                                             : Handle<Transform>();
}

}

// Opens the viewer for one shared look, or, if it is already open, closes the front popup instead.
// Running cameras are turned off and remembered in flags that CloseOutfitViewer uses up.
void StatusBarViewModel::ShowOutfit(const std::string& cId, const Ptr<ChatInfo>& info)
{
    ShareOutfitInfo = info;
    if (IsShowOutfit) {
        CloseStatusBarPopups(false);
        return;
    }
    OutfitList = info->OutfitList;
    auto& game = *GameController::Instance();
    if (game.IsOrthographicCameraRunning) {
        // The dress-up figure is hidden as well, so that it doesn't appear beside the shared one
        // when the same camera is turned on again.
        if (const auto figure = DressupFigure(game))
            figure->GetObject()->SetActive(false);
        game.TurnOffOrthographicCamera();
        _NeedTurnOnOrthographicCamera = true;
    }
    if (game.IsDialogCameraRunning) {
        game.TurnOffDialogCamera();
        _NeedTurnOnDialogCamera = true;
    }
    // A single entry is the path of a picture, so no figure is made. An empty list or one with
    // several entries goes to the figure branch.
    if (info->OutfitList.size() == 1) {
        showImageShare();
        Character = nullptr;
    } else if (const auto characters = game.CharacterService) {
        // Remembered so that closing the viewer shows the characters again just when they were
        // visible before.
        ShowCaracterPreviousState = characters->IsShowingChataracter;
        if (ShowCaracterPreviousState)
            characters->HideCharacters();
        // An id that isn't a number falls back to 1, the character whose animations DoShareOutfit
        // sends.
        Character = characters->CreateOthographicCharacter(TryParseInt(cId).value_or(1), DialogPosition::ShareOutfit);
        Character->Dress({});
        // A temporary profile that carries the look into the download check; missing animation
        // paths become empty strings.
        UserProfile outfit;
        outfit.wearing_list = info->OutfitList;
        outfit.face_animation_asset_path = info->FaceAnimationId.value_or("");
        outfit.body_animation_asset_path = info->BodyAnimationId.value_or("");
        const auto bundles = game.QoxaBundleUpdateService;
        const int downloads = bundles ? bundles->CheckUserProfileAssetDownload(
                                            Character, outfit, info->OutfitBackgroundImage.value_or(""), {})
                                      : 0;
        // With nothing to download the figure is dressed at once, otherwise when the download
        // ends. The callback is weak because the status bar may be gone by then.
        if (downloads < 1)
            WearCharacterCloths();
        else
            ProgressViewModel->StartLoadAvatarItems(Character, Weak(this, &StatusBarViewModel::WearCharacterCloths));
        // Saved for CloseOutfitViewer, which puts it back if there was a figure.
        if (game.DialogCamera)
            _CameraDepth = game.DialogCamera->Depth;
    }
    ShowOutfitName = info->Name;
    ShowOutfitLevel = info->UserLevel;
    IsShowOutfit = true;
}

// The background is set at once, while the picture's bytes arrive later through a weak callback.
// An empty list gives an empty path.
void StatusBarViewModel::showImageShare()
{
    ContestBgTexture = ImageShareBackground;
    const std::string path = OutfitList.empty() ? std::string() : OutfitList.front();
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(ContestService::LoadImageAsyncEnumerator(
        0, path, Weak(this, [this](int, bool, Bytes bytes) { ResultImageRawData = std::move(bytes); })));
}

void StatusBarViewModel::WearCharacterCloths()
{
    // The download can end after the viewer has closed and let its figure go.
    if (!Character)
        return;
    const auto info = ShareOutfitInfo;
    Character->Dress(Character->GetWearCloth(OutfitList));
    auto& game = *GameController::Instance();
    game.TurnOnOrthographicCamera();
    if (const auto rig = game.OrthographicCameraSetup) {
        // Accepts 0, 1 and 2; a value such as 3 or -1, or a missing message, gives 0.
        const int zoom = info && info->ZoomLevel >= 0 && info->ZoomLevel <= 2 ? info->ZoomLevel : 0;
        rig->SetZoom(zoom);
        rig->ChangeToShareOutfitMode();
    }
    if (info)
        Character->PlayIdleAnimation(info->FaceAnimationId.value_or(""), info->BodyAnimationId.value_or(""));
    ContestBgTexture = info && info->OutfitBackgroundImage && !info->OutfitBackgroundImage->empty()
                           ? *info->OutfitBackgroundImage
                           : std::string();
}

// Undoes ShowOutfit for both kinds of look. For a picture there is no figure, so the depth and the
// characters are left as they are.
void StatusBarViewModel::CloseOutfitViewer()
{
    IsShowOutfit = false;
    ProgressViewModel->HideDownlaodCommand.Execute();
    auto& game = *GameController::Instance();
    // Emptied before the figure is removed, so that a download ending later finds no Character in
    // WearCharacterCloths and stops there.
    if (const auto character = std::exchange(Character, nullptr)) {
        if (game.DialogCamera)
            game.DialogCamera->Depth = _CameraDepth;
        if (game.CharacterService) {
            game.CharacterService->RemoveOrthographicCharacter(character);
            if (ShowCaracterPreviousState)
                game.CharacterService->ShowCharacters(true);
        }
    }
    ContestBgTexture = "";
    // Every way out turns back on the camera that the viewer turned off.
    if (std::exchange(_NeedTurnOnOrthographicCamera, false)) {
        // The figure can be found again because hiding it left it in place under the rig.
        if (const auto figure = DressupFigure(game))
            figure->GetObject()->SetActive(true);
        game.TurnOnOrthographicCamera();
        // The dress-up screen's own framing, over the whole picture again.
        if (game.OrthographicCameraSetup)
            game.OrthographicCameraSetup->ResetCameraSettings();
        const auto menu = MainMenuViewModel();
        if (const auto dressup = menu ? menu->DressupViewModel.Get() : nullptr)
            dressup->ResetZoom();
        // The orthographic camera was running before the viewer opened and has to stay on; going
        // further would turn it off again.
        return;
    }
    if (std::exchange(_NeedTurnOnDialogCamera, false))
        game.TurnOnDialogCamera();
    // Here the camera was on just for the shared figure, so it goes off with the viewer.
    if (game.OrthographicCameraSetup)
        game.TurnOffOrthographicCamera();
}

void StatusBarViewModel::ShowBoutique(const Ptr<ChatInfo>& info)
{
    // Set before IsShowBoutique, so whatever reacts to the flag finds the new message. If a
    // boutique is already open, the call closes it.
    ShareBoutiqueInfo = info;
    if (IsShowBoutique) {
        CloseStatusBarPopups(false);
        return;
    }
    IsShowBoutique = true;
}
