#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

class Camera;
class Texture2D;

namespace Vessa {

/// Takes pictures of the screen, two frames after it is asked. It sits on a camera.
/// Every capture hands out the capturer's one texture, which the next overwrites; a caller may destroy it. Once the
/// texture has been drawn, its pixels are held by the driver alone, and reading them asks the driver.
class ScreenCapturer : public Component {
public:
    enum class CaptureFormat { RGB24 = 3, ARGB32 = 5 };
    using OnCaptured = std::function<void(Handle<Texture2D>)>;
    using Callback = std::function<void()>;

    /// Marks the capturer set up when it starts, unless `Init` has.
    bool AutoInit = true;
    /// One texture of the screen's size, made at the start, takes every capture as it is. Without, each capture gets
    /// one of its own area's size, which it reuses while the size stays.
    bool PreserveTextureMemory = true;
    CaptureFormat PreserveTextureFormat = CaptureFormat::RGB24;
    /// The fast capture's shot, in the data folder, on its way to its place.
    std::string TempFileName = "capture-temp.png";

    /// Only the first call, or the start, counts.
    void Init(bool preserveTextureMemory, CaptureFormat preserveTextureFormat);
    /// Sets up as the start does; the game controller calls it on the capturers it finds.
    void Start();

    /// The area is in screen pixels from the bottom left. This raises the game's snapshot flag, which the caller
    /// clears when it is done with the picture.
    void CaptureScreen(Rect captureArea, OnCaptured onCaptured, Callback onCaptureFailed);
    void CaptureWholeScreen(OnCaptured onCaptured, Callback onCaptureFailed);
    /// Only what the capturer's own camera sees, on a transparent background.
    void CaptureCurrentLayer(OnCaptured onCaptured, Callback onCaptureFailed);

    /// A PNG shot of the screen, moved to the path once it is written; a path that it cannot be moved to fails.
    void FastCaptureWholeScreen(std::string destinationPath, Callback onCaptured, Callback onCaptureFailed);
    void FastCaptureCurrentLayer(std::string destinationPath, Callback onCaptured, Callback onCaptureFailed);

    /// Switches off every camera but one, and clears that one to transparent. Gives the call that undoes it.
    [[nodiscard]] static Callback HideAllOtherCameras(const Handle<Camera>& current);

    /// A PNG when the path ends so, else a JPEG.
    static void Save(const std::string& destinationPath, const Handle<Texture2D>& texture, bool unloadTexture);
    static void UnloadTexture(const Handle<Texture2D>& texture);
    /// Whether the file cannot be opened for reading and writing by this process alone, as while it is written; a
    /// missing file is too.
    static bool IsFileLocked(const std::string& file);
    /// Whether a texture waits for the captures: the preserved one from the start, else the last capture's.
    bool HoldsPicture() const { return bool(_texture); }

private:
    void OnFirstFrame() override { Start(); }
    void OnDestroy() override;
    Routine Capture(Rect area, OnCaptured onCaptured, Callback onCaptureFailed);
    Routine MoveShot(std::string shot, std::string destinationPath, Callback onCaptured, Callback onCaptureFailed);
    void MakeTexture(int width, int height);

    Handle<Texture2D> _texture;
    bool _isInited = false;
};
DESCRIBE_ENUM(ScreenCapturer::CaptureFormat, RGB24, ARGB32)

}
