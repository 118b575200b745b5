#include "features/dressup/DressupViewModel.h"

#include "app/GameController.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "features/dressup/CharacterDressupManager.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/RuntimeTransformManager.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/settings/AlertFactory.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/Log.h"
#include "services/platform/SaveToGalleryService.h"

using Vessa::Services::SaveToGallery::ISaveToGalleryService;

// A saved picture of a dressed character, once its alert is closed, counts for the quests that ask for one; a
// mannequin's does not.
void DressupViewModel::CountStaffSnapshot()
{
    const auto character = std::dynamic_pointer_cast<CharacterDressupManager>(_dressupManager);
    if (!character)
        return;
    const int id = character->CharacterId();
    if (const auto game = GameController::Instance(); game && game->QuestService)
        game->QuestService->TakeSnapshotStaff(id);
    if (const auto events = EventController::Instance())
        events->TakeSnapshotStaff(id);
}

void DressupViewModel::SaveImage()
{
    const auto gallery = ServiceContainer::TryResolve<ISaveToGalleryService>();
    const auto picture = Rig ? Rig->Picture() : nullptr;
    const auto report = Weak(this, [this](bool saved) {
        // Either way the alert is closed, the picture counts once it was saved.
        const auto closed = Weak(this, [this, saved] {
            if (saved)
                CountStaffSnapshot();
        });
        ShowAlert(
            saved ? AlertFactory::CreateCustomAlert("Saved to Device!",
                                                    "Snapshot saved to your device.\nView in Photos or another app.")
                  : AlertFactory::CreateCustomAlert(
                        "Image Not Saved", "Please check app permissions or available space (most common reasons)."),
            closed, closed);
    });
    if (!gallery || !picture || !_dressupManager)
        return report(false);
    Image image;
    {
        const ActiveTargetScope target(picture);
        image = Graphics::ReadPixels({0, 0, float(picture->Width()), float(picture->Height())});
    }
    // The rig draws on a clear picture; the album gets the figure on white, as a photograph.
    for (Color32& pixel : image.Pixels) {
        const int alpha = pixel.A;
        for (std::uint8_t* channel : {&pixel.R, &pixel.G, &pixel.B})
            *channel = static_cast<std::uint8_t>((*channel * alpha + 255 * (255 - alpha) + 127) / 255);
        pixel.A = 255;
    }
    const std::vector<std::uint8_t> png = image.EncodePng();
    gallery->SaveImageToPhotoAlbum(png, "snapshot_", "png", report);
}

bool DressupViewModel::PrepareSnapShot()
{
    SnapshotBgTexture = IsSnapshotDownload && !IsContest ? std::string() : ContestBgTexture.Get();
    // A mannequin visit has no camera of its own to take the picture with.
    return _dressupManager && _dressupManager->DressupCameraImpl && Rig;
}

void DressupViewModel::RestoreAfterSnapshot()
{
    SnapshotBgTexture = "";
}

Handle<Texture2D> DressupViewModel::CaptureFigure()
{
    const auto picture = Rig ? Rig->Picture() : nullptr;
    if (!picture)
        return {};
    Image image;
    {
        const ActiveTargetScope target(picture);
        image = Graphics::ReadPixels({0, 0, float(picture->Width()), float(picture->Height())});
    }
    return NewThing<Texture2D>(std::move(image));
}

void DressupViewModel::OnMultiAvatarSnapShotClicked()
{
    if (!PrepareSnapShot())
        return RestoreAfterSnapshot();
    try {
        const auto picture = CaptureFigure();
        const auto gizmo = RuntimeTransformManager::Instance();
        if (picture && gizmo)
            gizmo->ShowRuntimeTransform(std::to_string(RuntimeTransformCharacterId), picture);
        else if (picture)
            Destroy(picture);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    RestoreAfterSnapshot();
}

void DressupViewModel::PauseAnimation()
{
    if (DressupMode == DressupModeEnum::Mannequin || !_dressupManager)
        return;
    IsAnimationPause = !IsAnimationPause;
    _dressupManager->PauseAnimation(IsAnimationPause);
}
