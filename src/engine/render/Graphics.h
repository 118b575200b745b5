#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Image.h"
#include "runtime/Handle.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Material;
class RenderTexture;
class Texture;
struct SDL_Window;

struct DrawStats {
    int DrawCalls = 0;
    int Triangles = 0;
    /// Of the still rigid draws, left out where a still floor hid them from the eye.
    int TrianglesUnderFloors = 0;
    /// Over which the sky's gradient was drawn, added up over the cameras.
    int GradientRows = 0;
    /// Squares of 32 x 32 pixels whose colours and depths were brought back from the picture kept of what stood
    /// still; all of them where it was brought back whole.
    int SquaresRestored = 0;
    /// Squares of 8 x 8 pixels whose edges were softened, all of them where the whole picture was.
    int SquaresSoftened = 0;
    /// Squares of 8 x 8 pixels that the draws that changed reached, left as softened in the frame before, since no
    /// pixel within the softening's reach of them changed.
    int SquaresHeldSoft = 0;
    /// How often the whole picture was softened.
    int SoftenedWhole = 0;
    /// Squares of 32 x 32 pixels of a picture drawn into a texture with multisampling, as a figure's, cleared before
    /// its camera drew there; all of them where it was cleared whole.
    int SquaresCleared = 0;
    /// Squares of 8 x 8 pixels over which a picture kept of widgets was laid, in a frame in motion; squares of 32 x 32
    /// in which such widgets were drawn straight, as they changed there.
    int SquaresLaid = 0;
    int SquaresDrawnStraight = 0;
    /// Real time, including the wait for the driver.
    double Milliseconds = 0;
};

struct GraphicsInfo {
    std::string Name;
    std::string Vendor;
    std::string Version;
    int MaxTextureSize = 0;
    int MaxSamples = 0;
    bool IsSoftware = false;
    /// As the driver tells them; 0 where it does not. A software driver's memory is the machine's.
    int MemoryMegabytes = 0;
    int VendorId = 0;
    int DeviceId = 0;
    /// Of the OpenGL ES version: 3.0 is 30.
    int ApiLevel = 0;
    int MaxDrawBuffers = 0;
    bool HasSparseTextures = false;
};

/// The graphics context and the screen; main thread only. With a window every frame that differs from the last is
/// drawn and shown, and under a script every frame. Without
/// one the context opens itself offscreen when first needed, and the screen is drawn only when its pixels are read.
namespace Graphics {

/// To be called before the window is created, with SDL_WINDOW_OPENGL.
void PrepareWindow();
/// Both throw when OpenGL ES 3 is not to be had. A process has one context, which keeps what is made in it: one open
/// offscreen moves into the window, and one in a window moves back offscreen, before that window closes.
void Open(SDL_Window* window);
void OpenOffscreen();
/// For good: nothing can be drawn afterwards.
void Close();
const GraphicsInfo& Info();

/// Multisampling of the screen: 4 by default, 1 for none.
void SetScreenSamples(int samples);
/// Draws every enabled camera now.
void DrawFrame();
/// Draws every enabled camera unless the screen would come out as it was drawn last, which costs a gathering of
/// what the cameras see; says whether it drew. A window at rest draws so.
bool DrawFrameIfChanged();
/// The next frame in a window is drawn and shown even if it looks like the last, as after the window was uncovered.
void ShowAgain();
/// For the frame under way, played in a window: the player holds the screen's camera in a motion, as in a drag. A
/// frame in which the camera then stands still, for a pause of the hand shorter than the eye calls a rest, is drawn
/// as the frames that move, its edges left sharp; the first frame at rest once the hold ends is softened whole.
void HoldMotion();
/// The next frame drawn first softens the screen's edges once, unseen, as a frame of multisampled cameras does, and in
/// a window lays widgets from their picture, as a frame in motion does, so that the driver has those passes compiled
/// before the first such frame shows: for a screen with time to spare, as a start-up's fades.
void PrepareSoftening();
/// While on, every draw notes the driver's state that it meets, one a line (engine/render/gl/DrawStates.h).
void RecordDrawStates(bool on);
/// What the draws noted since recording was switched on; it starts afresh.
std::set<std::string> TakeDrawStates();
/// In a window, the frames that follow have the driver prepare these states, unseen, a few a frame, so that the
/// screen that meets them first does not wait for the driver's compiling: for a screen with time to spare, as a
/// start-up's fades. A state that cannot be prepared is skipped with a warning. Without a window nothing waits for
/// a first frame, and nothing is prepared.
void PrepareDrawStates(std::vector<std::string> states);
/// How many of them are still to be prepared.
int DrawStatesToPrepare();
/// No frame prepares them until the next screen that NoteWhenShown names is on the screen, or for a few seconds at
/// most: while the player waits for that screen, the driver's time goes to what it draws, which compiles the states
/// that it meets as it meets them, and the rest are prepared from the frame after it.
void HoldDrawStatesUntilShown();
/// In a window, the next frame lays this picture, of the screen's size, straight into the screen's pixels in place of
/// drawing the cameras, which draw from the frame after on: so the first frame waits for none of the driver's
/// compiling, which on a software driver comes at the first draw of each kind and takes 100 to 300 ms on a machine
/// that has never run the game. Without a window, or at another size than the screen's, it is let go.
void ShowFirst(Image picture);
/// In a window, logs once the next frame is on the screen: "{what} is shown {ms} ms after the start", real time. The
/// first frame of all is logged so by itself. Launches are timed by these lines.
void NoteWhenShown(std::string what);
/// What tells, before a frame is drawn, the depth of a camera whose picture hides all of the screen, or none. The
/// cameras beneath that depth that draw on the screen are then neither drawn nor looked at: their pixels would not
/// show. A camera of that depth or above, and one that draws into a texture, draws as ever.
void SetScreenCover(std::function<std::optional<float>()> cover);
/// Whether a camera that draws the whole screen keeps a picture of what stood still, for the next frame to start
/// from (on at first): that pays only where frames are drawn one after another, and costs the screen's size twice
/// over, its colours and depths, and its colours once more as they were under the shadows of what stood still. A frame
/// looks the same either way.
void KeepStillPictures(bool on);
bool KeepsStillPictures();
/// Whether a frame at rest draws the cameras that come last, over the softened picture of the world and without
/// multisampling (the widgets), only in the squares of the screen that changed since the last frame, on the last
/// frame's picture (on at first). Either way it looks the same.
void DrawInParts(bool on);
/// How many squares of 32 x 32 pixels the last frame drew its widgets in; none for the whole screen.
std::optional<int> SquaresDrawnOver();
/// For a test of the above: while on, every frame is drawn again whole, as with DrawInParts and KeepStillPictures off,
/// on a screen of its own kept aside from frame to frame, and its picture compared with the screen's. Switched on, it
/// starts both screens afresh. A frame that DrawFrameIfChanged does not draw, its key the same, is drawn whole on a
/// new screen, with nothing kept, and compared with the picture that the screen kept.
void CompareWithWholeFrames(bool on);
struct Compared {
    int Frames = 0;
    /// Of them, those whose widgets were drawn in parts, those not drawn for their key was the last one's, and those
    /// whose picture was not the whole frame's.
    int InParts = 0;
    int Unchanged = 0;
    int Differing = 0;
};
/// Since compared frames were switched on.
const Compared& ComparedFrames();

/// Of the last frame that was drawn.
const DrawStats& Stats();
/// How many frames have been drawn.
int DrawnFrames();

/// Clears colour and depth of the active target.
void Clear(Color color);
/// Stretches `source` over `target` (none is the screen), plainly or through a material, which gets it as
/// "_MainTex". The active target stays as it was.
void Blit(Handle<Texture> source, Handle<RenderTexture> target, Handle<Material> material = {});
/// A rectangle of the active target or the screen. What does not fit is cut off, with an error in the log.
Image ReadPixels(Rect area);
/// The whole screen, opaque.
Image CaptureScreen();
/// Writes it as a PNG file; throws on failure.
void SaveScreenshot(const std::string& path);

}
