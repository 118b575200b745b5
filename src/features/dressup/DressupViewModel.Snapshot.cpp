/*
 * Takes pictures of the dressed figure and hands them on for saving, club sharing or the
 * multi-avatar view. TakePicture readies the camera, asks the rig for one copy over white and one
 * over black, and a callback turns them into SnapshotTex and, for a transparent save,
 * SnapshotWithBlackBg. SaveImage and ShareOutfit work from those two properties, so a picture must
 * have arrived before either has anything to send. The textures are destroyed by hand: whoever
 * empties a property or drops a callback's texture must also destroy it. Every PrepareSnapShot
 * needs a RestoreAfterSnapshot, also when it returned false.
 */
#include "features/dressup/DressupViewModel.h"

#include "controller/GameController.h"
#include "engine/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/clubs/ClubService.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/RuntimeTransformManager.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "foundation/io/FileRequestManager.h"
#include "kits/binding/ServiceContainer.h"
#include "player/GameServices.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "services/platform/SaveToGalleryService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"

using Vessa::Services::SaveToGallery::ISaveToGalleryService;

// The picture is as tall as the screen and takes its width from the contest picture's proportions,
// cut down to a whole pixel. With proportions of 3 to 4, a screen 1001 high would give 750.75, so
// 750 by 1001.
std::pair<int, int> DressupViewModel::SnapshotSize()
{
    const auto size = Korrin::Services::ContestService::FashionSnapshotSize;
    const int height = Screen::Height();
    return {Truncate(size.X * static_cast<float>(height) / size.Y), height};
}

// A saved picture of a dressed character, once its alert is closed, counts for the quests that ask for one; a
// mannequin's does not.
void DressupViewModel::CountStaffSnapshot()
{
    const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager);
    // The cast gives null both for another kind of manager and for no manager at all, so this also
    // covers an alert closed after the visit ended.
    if (!character)
        return;
    const int id = character->CharacterId();
    if (const auto game = GameController::Instance(); game && game->QuestService())
        game->QuestService()->TakeSnapshotStaff(id);
    if (const auto events = EventController::Instance())
        events->TakeSnapshotStaff(id);
}

// Puts the snapshot flag down as well as dropping the textures. The rig's callback must call
// DropSnapshotTextures instead, or it would clear the flag raised for the picture it has just
// received.
void DressupViewModel::RemoveSnapshotTex()
{
    if (const auto game = GameController::Instance())
        game->IsSnapshotStat = false;
    DropSnapshotTextures();
}

void DressupViewModel::DropSnapshotTextures()
{
    if (const auto picture = SnapshotTex.Get())
        Destroy(picture);
    // An empty handle replaces the destroyed one, so nothing that reads the property finds a dead
    // texture and a second call has nothing left to destroy.
    SnapshotTex = Handle<Texture2D>{};
    if (const auto picture = SnapshotWithBlackBg.Get())
        Destroy(picture);
    SnapshotWithBlackBg = Handle<Texture2D>{};
}

// Returns false when there is no camera or rig. The backdrop name is already set by then, which is
// why callers run RestoreAfterSnapshot on false too.
bool DressupViewModel::PrepareSnapShot()
{
    // A download outside contests gets no backdrop name, so ReadBackdrop finds none and the
    // picture stays on plain white.
    SnapshotBgTexture = IsSnapshotDownload && !IsContest ? std::string() : ContestBgTexture.Get();
    // A mannequin visit has no camera of its own to take the picture with.
    const auto camera = _dressupManager ? _dressupManager->DressupCameraImpl : nullptr;
    if (!camera || !Rig)
        return false;
    camera->PrepareSnapshot();
    return true;
}

void DressupViewModel::RestoreAfterSnapshot()
{
    // The manager may be gone when a late callback gets here; the backdrop name and the indicator
    // are still put back.
    if (const auto camera = _dressupManager ? _dressupManager->DressupCameraImpl : nullptr)
        camera->RestoreAfterSnapshot();
    SnapshotBgTexture = "";
    ContestIndicatorViewModel->OnCanShowChanged(true);
}

// The download panel and the club share

void DressupViewModel::OpenDownloadPanel()
{
    // Both flags are set before the call because TakePicture reads them at once to decide whether
    // the transparent background shows.
    ForShareClub = false;
    IsSnapshotDownload = true;
    EnableSecondSnapshotCamera = true;
    TakePicture(true);
}

void DressupViewModel::DoShareOutfit()
{
    const auto profile = DynamoDBService::MyUserProfile();
    if (!profile || !profile->HasClub())
        return;
    // Keeps the transparent background hidden, even if an earlier download left IsSnapshotDownload
    // set.
    ForShareClub = true;
    TakePicture(false);
}

// Null stands for every way of having no backdrop: an empty name, no file manager, an unresolved
// file, undecodable bytes or an exception. The caller then keeps the picture on white, so a bad
// backdrop never costs the player her picture.
std::shared_ptr<const Image> DressupViewModel::ReadBackdrop(const std::string& name)
{
    if (name.empty() || !Vessa::IO::FileRequestManager::IsInstantiated())
        return nullptr;
    try {
        const auto file = Vessa::IO::FileRequestManager::Instance()->Resolve(name);
        if (!file)
            return nullptr;
        if (auto image = Image::Decode(File::ReadAllBytes(file.Path)))
            return std::make_shared<const Image>(std::move(*image));
        Log::Warning("The backdrop {} is no picture", name);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    return nullptr;
}

// Takes over the white copy and returns one live texture in either case. White is destroyed only
// once the composed picture exists, so a failure can still hand it back; black is only read and
// stays the caller's to keep or destroy.
Handle<Texture2D> DressupViewModel::OnBackdrop(Handle<Texture2D> white, const Handle<Texture2D>& black,
                                               const Image& backdrop)
{
    try {
        auto picture =
            NewThing<Texture2D>(OrthographicCameraSetup::ComposeOver(black->Pixels(), white->Pixels(), backdrop));
        Destroy(white);
        return picture;
    } catch (const std::exception& error) {
        // The picture on white is still an entry.
        Log::Exception(error);
        return white;
    }
}

void DressupViewModel::TakePicture(bool keepBlack)
{
    TransparentBackgroundVisible = IsSnapshotDownload && !IsContest && !ForShareClub;
    const bool ready = PrepareSnapShot();
    // The old picture goes even when the camera is not ready, so a failed attempt cannot leave an
    // earlier outfit to be saved or shared.
    RemoveSnapshotTex();
    if (!ready)
        return RestoreAfterSnapshot();
    // The figure stands on a stage beside the wardrobe, so even a contest's picture is the rig's, not the screen's;
    // only a download outside contests keeps the copy over black that a transparent save needs. A contest's picture
    // is drawn over the contest's backdrop, as the screen shows her while it is taken and as the other entries are.
    keepBlack = keepBlack && !IsContest;
    const auto [width, height] = SnapshotSize();
    try {
        // The backdrop is read now, into the callback's capture, since RestoreAfterSnapshot
        // empties the name it is read from.
        Rig->TakeSnapShotWith2Textures(width, height,
                                       Weak(this,
                                            [this, keepBlack, backdrop = ReadBackdrop(SnapshotBgTexture.Get())](
                                                Handle<Texture2D> white, Handle<Texture2D> black) {
                                                // The view model outlives a visit, so the weak
                                                // callback can still run after the screen was left.
                                                // Nobody would own the two textures then, and both
                                                // are destroyed here.
                                                if (!_isEntered) {
                                                    Destroy(white);
                                                    Destroy(black);
                                                    if (const auto game = GameController::Instance())
                                                        game->IsSnapshotStat = false;
                                                    return;
                                                }
                                                // A later picture has thrown this one away; the rig has raised
                                                // the snapshot flag for this one.
                                                DropSnapshotTextures();
                                                // This comes before the black copy is kept or
                                                // destroyed, because composing needs the pixels of
                                                // both.
                                                if (backdrop)
                                                    white = OnBackdrop(white, black, *backdrop);
                                                // The copy first: the panel shows itself for the picture.
                                                if (keepBlack)
                                                    SnapshotWithBlackBg = black;
                                                else
                                                    Destroy(black);
                                                SnapshotTex = white;
                                                RestoreAfterSnapshot();
                                            }),
                                       Weak(this, [this] {
                                           // A contest picture that failed leaves nothing to keep loaded.
                                           if (const auto game = GameController::Instance(); game && IsContest)
                                               game->IsSnapshotStat = false;
                                           RestoreAfterSnapshot();
                                       }));
    } catch (const std::exception& error) {
        // Catches a throw while the shot is being requested, so the camera and the indicator are
        // put back here as well.
        Log::Exception(error);
        RestoreAfterSnapshot();
    }
}

void DressupViewModel::SaveImage()
{
    const auto gallery = ServiceContainer::TryResolve<ISaveToGalleryService>();
    // Every outcome goes through this one callback, the early failures below included, so that
    // closing the alert brings the hidden indicator back.
    const auto report = Weak(this, [this](bool saved) {
        // Either way the picture goes once the alert is closed; it counts only once it was saved.
        const auto closed = Weak(this, [this, saved] {
            ContestIndicatorViewModel->UpdateCanShow(true);
            CancelSubmitPanelCommand.Execute();
            if (saved)
                CountStaffSnapshot();
        });
        ShowAlert(
            saved ? AlertFactory::CreateCustomAlert("Saved to Device!", AlertFactory::SavedPictureText("The snapshot"))
                  : AlertFactory::CreateSaveImageFaileAlert(),
            closed, closed);
    });
    // The contest indicator stays hidden until the alert is closed.
    ContestIndicatorViewModel->UpdateCanShow(false);
    const auto picture = SnapshotTex.Get();
    if (!gallery || !picture)
        return report(false);
    std::vector<std::uint8_t> png;
    try {
        const auto black = SnapshotWithBlackBg.Get();
        // Transparency needs both copies. Without the black one, as after a contest picture, the
        // save falls back to the plain picture even if transparency was chosen.
        png = DownloadAsTransparent && black
                  ? OrthographicCameraSetup::ComposeTransparent(black->Pixels(), picture->Pixels()).EncodePng()
                  : picture->EncodeToPng();
    } catch (const std::exception& error) {
        Log::Exception(error);
        // Without this report a failed encoding would show no alert, and the indicator would stay
        // hidden.
        return report(false);
    }
    gallery->SaveImageToPhotoAlbum(png, "snapshot_", "png", report);
}

// Looks the popup up on first need and keeps it. While there is no main menu the result stays null
// and the next call tries again, so callers must check it.
const Ptr<AskForAdviceViewModel>& DressupViewModel::AdvicePopup()
{
    if (!AskForAdvice)
        if (const auto menu = GameServices::MainMenu())
            AskForAdvice = menu->AskForAdvice;
    return AskForAdvice;
}

void DressupViewModel::PrepareAdvicePopup()
{
    const auto& advice = AdvicePopup();
    if (!advice)
        return;
    advice->Enabled = false;
    advice->OnSendAdvice = Weak(this, [this](const std::string& text) { ShareOutfit(text); });
    advice->DefaultText = "Like this look?";
    advice->DefaultBtnText = fmt::format("Share to {}", ClubService()->MyClubInfo.Get()->ClubDisplayName);
}

void DressupViewModel::ShareSnapshot()
{
    // The AdvicePopup call also fills AskForAdvice, which the lines below use without another
    // check.
    if (!SnapshotTex.Get() || !AdvicePopup())
        return;
    // The popup is the main menu's, shared with other screens: its message comes here this time.
    AskForAdvice->OnSendAdvice = Weak(this, [this](const std::string& text) { ShareOutfit(text); });
    AskForAdvice->Texture = SnapshotTex;
    AskForAdvice->Enabled = true;
}

// Takes the picture out of SnapshotTex and owns it from there on. A second send finds the property
// empty and stops after closing the popup.
void DressupViewModel::ShareOutfit(const std::string& msg)
{
    const auto picture = SnapshotTex.Get();
    const auto contests = GameServices::Contests();
    if (AskForAdvice)
        AskForAdvice->Enabled = false;
    SnapshotTex = Handle<Texture2D>{};
    if (!picture)
        return;
    const auto answered = Weak(this, [this, msg](bool success, const std::string& address) {
        if (!success)
            return ShowAlert(AlertFactory::CreateNetworkProblemAlert(""));
        // Message, backdrop and address travel as one string parted by double semicolons: "Hi",
        // "bg.png" and "abc" become "Hi;;bg.png;;abc". An empty backdrop still keeps its place, as
        // "Hi;;;;abc".
        if (const auto game = GameController::Instance(); game && game->StatusBar())
            game->StatusBar()->ShareOutfitCommand.Execute(
                fmt::format("{};;{};;{}", msg, ContestBgTexture.Get(), address));
    });
    // With no contest service the same callback is told of a failure, so the player sees the
    // network alert instead of nothing.
    if (contests)
        // The record is named by the steady clock's time in the player's own zone.
        contests->UploadImage(picture, Clock::SteadyNow().ToString(), true, answered);
    else
        answered(false, std::string());
    // The upload has encoded its own copy.
    Destroy(picture);
}

// Goes past TakePicture, so SnapshotTex and the snapshot flag are not touched here; the single
// picture with alpha goes straight to the transform tool under the character's id.
void DressupViewModel::OnMultiAvatarSnapShotClicked()
{
    if (!PrepareSnapShot())
        return RestoreAfterSnapshot();
    const auto [width, height] = SnapshotSize();
    const auto restore = Weak(this, [this] { RestoreAfterSnapshot(); });
    try {
        Rig->TakeSnapShotWithAlphaTexture(width, height,
                                          Weak(this,
                                               [this](Handle<Texture2D> picture) {
                                                   // With no tool to receive the picture, it is
                                                   // destroyed here, as nothing else holds it.
                                                   if (const auto gizmo = RuntimeTransformManager::Instance())
                                                       gizmo->ShowRuntimeTransform(
                                                           std::to_string(RuntimeTransformCharacterId), picture);
                                                   else
                                                       Destroy(picture);
                                                   RestoreAfterSnapshot();
                                               }),
                                          restore);
    } catch (const std::exception& error) {
        Log::Exception(error);
        RestoreAfterSnapshot();
    }
}

void DressupViewModel::PauseAnimation()
{
    // Returns before the toggle, so the flag does not change when there is no animation to pause.
    if (DressupMode == DressupModeEnum::Mannequin || !_dressupManager)
        return;
    IsAnimationPause = !IsAnimationPause;
    // Passes on the value just flipped: the first tap turns false into true and pauses, the next
    // one resumes.
    _dressupManager->PauseAnimation(IsAnimationPause);
}
