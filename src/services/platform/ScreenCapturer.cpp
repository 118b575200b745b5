/*
 * Reads the screen into one shared texture and hands it to a callback, or writes it to a file.
 * Capture does the reading for both kinds; the fast kind then saves to a temporary file, and
 * MoveShot brings that to its destination. The layer variants first switch off the other cameras
 * and wrap both callbacks, so that the cameras come back whichever way the capture ends. The work
 * runs in routines over several frames, so callers get their result through the callbacks.
 */
#include "services/platform/ScreenCapturer.h"

#include "controller/GameController.h"
#include "device/Device.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Vessa {
namespace {
// Runs the first call even when the second is empty, so a caller who passes no callback still gets
// the cameras restored.
template <class... Args>
std::function<void(Args...)> After(ScreenCapturer::Callback first, std::function<void(Args...)> then)
{
    return [=](Args... args) {
        first();
        if (then)
            then(args...);
    };
}

}

void ScreenCapturer::Init(bool preserveTextureMemory, CaptureFormat preserveTextureFormat)
{
    // The exchange gives the old value, so the settings are taken only while the flag was still
    // down. After a start with AutoInit on, this does nothing.
    if (std::exchange(_isInited, true))
        return;
    PreserveTextureMemory = preserveTextureMemory;
    PreserveTextureFormat = preserveTextureFormat;
}

void ScreenCapturer::Start()
{
    if (AutoInit)
        _isInited = true;
    // Start can run twice, from the first frame and from the game controller; the check on
    // _texture keeps the second from replacing the first one's texture.
    if (PreserveTextureMemory && !_texture)
        MakeTexture(Screen::Width(), Screen::Height());
}

void ScreenCapturer::CaptureScreen(Rect captureArea, OnCaptured onCaptured, Callback onCaptureFailed)
{
    // Only this path raises the flag; the fast captures call Capture directly and leave it alone.
    if (const auto game = GameController::Instance())
        game->IsSnapshotStat = true;
    StartRoutine(Capture(captureArea, std::move(onCaptured), std::move(onCaptureFailed)));
}

void ScreenCapturer::CaptureWholeScreen(OnCaptured onCaptured, Callback onCaptureFailed)
{
    CaptureScreen(Screen::Area(), std::move(onCaptured), std::move(onCaptureFailed));
}

void ScreenCapturer::CaptureCurrentLayer(OnCaptured onCaptured, Callback onCaptureFailed)
{
    // The cameras go off now, but the picture is taken frames later. Restore has to be in both
    // callbacks, or a failed capture would leave the other cameras off.
    const Callback restore = HideAllOtherCameras(GetComponent<Camera>());
    CaptureWholeScreen(After(restore, std::move(onCaptured)), After(restore, std::move(onCaptureFailed)));
}

void ScreenCapturer::FastCaptureWholeScreen(std::string destinationPath, Callback onCaptured, Callback onCaptureFailed)
{
    const std::string shot = Path::Join(Device::PersistentDataFolder(), TempFileName);
    // The failure callback is copied in here because the capture below takes the original. It
    // serves MoveShot, while the other serves Capture.
    const auto written = [this, shot, destinationPath = std::move(destinationPath), onCaptured,
                          onCaptureFailed](const Handle<Texture2D>& picture) {
        // The texture is kept, since the next capture may reuse it.
        Save(shot, picture, false);
        StartRoutine(MoveShot(shot, destinationPath, onCaptured, onCaptureFailed));
    };
    StartRoutine(Capture(Screen::Area(), written, std::move(onCaptureFailed)));
}

Routine ScreenCapturer::MoveShot(std::string shot, std::string destinationPath, Callback onCaptured,
                                 Callback onCaptureFailed)
{
    // Tries again after each yield, with no limit on the number of tries.
    while (!File::Exists(shot) || IsFileLocked(shot))
        co_yield Nothing{};
    try {
        File::Delete(destinationPath);
        File::Move(shot, destinationPath);
    } catch (const std::exception& error) {
        // Any path that the shot cannot reach fails the capture, so that its caller does not wait for ever.
        Log::Warning("SrceenCap error: {}", error.what());
        if (onCaptureFailed)
            onCaptureFailed();
        co_return;
    }
    // Success is reported two frame ends after the move, while a failure is reported at once.
    co_yield EndOfFrame{};
    co_yield EndOfFrame{};
    if (onCaptured)
        onCaptured();
}

void ScreenCapturer::FastCaptureCurrentLayer(std::string destinationPath, Callback onCaptured, Callback onCaptureFailed)
{
    // The other cameras stay off until the file has been moved or the capture has failed, not just
    // until the screen is read.
    const Callback restore = HideAllOtherCameras(GetComponent<Camera>());
    FastCaptureWholeScreen(std::move(destinationPath), After(restore, std::move(onCaptured)),
                           After(restore, std::move(onCaptureFailed)));
}

Routine ScreenCapturer::Capture(Rect area, OnCaptured onCaptured, Callback onCaptureFailed)
{
    // The second wait lets the screen draw whatever the caller has just changed.
    co_yield EndOfFrame{};
    co_yield EndOfFrame{};
    try {
        // Fractions are cut: an area 200.7 wide needs a texture of 200, so areas that differ only
        // in the fraction can share one.
        const int width = Truncate(area.Width);
        const int height = Truncate(area.Height);
        // A preserved texture serves every capture as it is; a part of the screen lands in its lower left corner.
        if (!_texture || (!PreserveTextureMemory && (_texture->Width() != width || _texture->Height() != height)))
            MakeTexture(width, height);
        _texture->ReadPixels(area);
        _texture->Apply();
        // Called inside the try, so an exception from the callback, such as one from Save in the
        // fast capture, is also reported as a failed capture.
        if (onCaptured)
            onCaptured(_texture);
    } catch (const std::exception& error) {
        Log::Exception(error);
        VessaDebugTrace::TaggedError("CameraScreenCapturer", "Capture error:{0}", error.what());
        if (onCaptureFailed)
            onCaptureFailed();
    }
}

void ScreenCapturer::MakeTexture(int width, int height)
{
    // The old texture goes at once, so a picture handed out earlier is gone when the size changes.
    UnloadTexture(_texture);
    // The cast needs the numbers of CaptureFormat to be those of TextureFormat.
    _texture = NewThing<Texture2D>(width, height, static_cast<TextureFormat>(PreserveTextureFormat));
    // Its callers show it and seldom read it: once it is drawn only the driver holds it, and a read asks the driver.
    _texture->KeepPixelsInTheDriverOnly();
}

ScreenCapturer::Callback ScreenCapturer::HideAllOtherCameras(const Handle<Camera>& current)
{
    std::vector<Handle<Camera>> hidden;
    for (const Handle<Camera>& camera : Camera::All()) {
        // Cameras that were already off are not remembered, so the undo does not switch them on.
        if (camera != current && camera->IsEnabled()) {
            camera->SetEnabled(false);
            hidden.push_back(camera);
        }
    }
    // The given camera must exist here; only the undo below checks for it.
    const auto clearFlags = std::exchange(current->ClearFlags, CameraClearFlags::SolidColor);
    const auto background = std::exchange(current->BackgroundColor, Color::Clear);
    return [=] {
        // A camera may have been destroyed between the hiding and the undo.
        for (const Handle<Camera>& camera : hidden)
            if (camera)
                camera->SetEnabled(true);
        if (current) {
            current->ClearFlags = clearFlags;
            current->BackgroundColor = background;
        }
    };
}

void ScreenCapturer::Save(const std::string& destinationPath, const Handle<Texture2D>& texture, bool unloadTexture)
{
    // "shot.PNG" is written as PNG too; "shot" with no ending becomes a JPEG.
    const bool isPng = Strings::EndsWithIgnoreCase(destinationPath, ".png");
    File::WriteAllBytes(destinationPath, isPng ? texture->EncodeToPng() : texture->EncodeToJpeg());
    if (unloadTexture)
        UnloadTexture(texture);
}

void ScreenCapturer::UnloadTexture(const Handle<Texture2D>& texture)
{
    DestroyNow(texture);
}

bool ScreenCapturer::IsFileLocked(const std::string& file)
{
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return true;
    // LOCK_NB makes the call return at once instead of blocking the frame. The lock is advisory:
    // it shows only holders that use flock themselves. Closing the descriptor releases it again.
    const bool isLocked = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return isLocked;
}

void ScreenCapturer::OnDestroy()
{
    // The texture belongs to the capturer, so a picture that a caller still shows goes with it.
    Destroy(_texture);
}

}

DESCRIBE(Vessa::ScreenCapturer)
{
    Base<Component>();
    // Only the four public settings are described; the texture and the set-up flag are state of
    // the running game.
    FIELDS(AutoInit, PreserveTextureMemory, PreserveTextureFormat, TempFileName);
}
