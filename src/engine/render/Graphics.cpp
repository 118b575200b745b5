#include "engine/render/Graphics.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/gl/DrawStates.h"
#include "engine/render/gl/FullScreen.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/Surface.h"
#include "engine/scene/Frame.h"
#include "engine/scene/FrameTimes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"

#include <SDL_video.h>
#include <algorithm>
#include <chrono>

namespace {

int screenSamples = 4;
/// Never freed at exit, when the driver may be gone.
std::unique_ptr<Surface>& screen = *new std::unique_ptr<Surface>;
/// The frame in which a caller drew on the screen by hand, and so expects to read just that.
int handDrawnFrame = -1;
DrawStats lastStats;
int drawnFrames = 0;
std::vector<std::string> toNoteWhenShown{"The first frame"};
/// What the screen's surface holds, as DrawFrameIfChanged tells it; none when it may hold anything.
std::optional<std::uint64_t> drawnKey;
/// Whether the frame drawn last is still to be shown in the window.
bool presentDue = false;
/// Whether the frame being drawn is to be shown in the window next, read before that only by what reads at the end
/// of the frame: it may then be drawn straight into the window (Surface::AllowWindow).
bool windowFrame = false;
bool softeningDue = false;
/// See HoldMotion; for the frame under way.
bool motionHeld = false;
/// What the next frame in a window shows in place of drawing.
std::optional<Image> firstPicture;
bool inParts = true;
/// While frames are compared with frames drawn whole: the screen that these are drawn on, and the count.
std::unique_ptr<Surface>& wholeScreen = *new std::unique_ptr<Surface>;
bool comparing = false;
Graphics::Compared compared;
/// What is left to prepare, the last first.
std::vector<std::string>& StatesToPrepare()
{
    static std::vector<std::string>& states = *new std::vector<std::string>;
    return states;
}
/// What preparing may add to one frame. The driver takes up to a few hundred milliseconds for one state on a busy
/// machine, so a frame prepares at least one.
constexpr double PreparingMilliseconds = 40;
/// Until when no frame prepares, while a screen is awaited; none when frames prepare.
std::optional<std::chrono::steady_clock::time_point> preparingHeldUntil;
/// Whether a screen awaited by a hold was noted, to end it once shown.
bool awaitedNoted = false;
/// The longest that a hold lasts, should the awaited screen never be noted.
constexpr std::chrono::seconds LongestHold{5};

std::function<std::optional<float>()>& ScreenCover()
{
    static std::function<std::optional<float>()>& cover = *new std::function<std::optional<float>()>;
    return cover;
}

/// Whether the camera's pixels would show on the screen this frame.
bool IsHidden(const Camera& camera, const std::optional<float>& cover)
{
    return !camera.TargetTexture && cover && camera.Depth < *cover;
}

std::optional<float> CoverDepth()
{
    return ScreenCover() ? ScreenCover()() : std::nullopt;
}

/// While the frame's times are taken, the driver's threads finish what was asked of them, so that their time counts
/// in the part that asked for it.
void FinishForTimes()
{
    if (FrameTimes::On())
        glFinish();
}

Surface& ScreenSurface()
{
    if (!screen || screen->Area() != Screen::Area()) {
        screen = std::make_unique<Surface>(Screen::Width(), Screen::Height(), true, true, screenSamples);
        drawnKey.reset();
    }
    return *screen;
}

/// The same whenever drawing every camera now would give the screen the pixels it had, but for one chance in 2^64.
std::optional<std::uint64_t> FrameKey()
{
    if (!ScreenOverlay::IsEmpty())
        return std::nullopt;
    Fingerprint key;
    key.Add(Screen::Size());
    key.Add(screenSamples);
    const std::optional<float> cover = CoverDepth();
    key.Add(cover.value_or(-1e30f));
    // Gathering prepares widgets, which may switch cameras on and off.
    static std::vector<Handle<Camera>> cameras;
    cameras.assign(Camera::Enabled().begin(), Camera::Enabled().end());
    for (const Handle<Camera>& camera : cameras) {
        if (!camera || IsHidden(*camera, cover))
            continue;
        std::optional<std::uint64_t> seen;
        try {
            seen = camera->DrawingKey();
        } catch (const std::exception& error) {
            // The drawing that follows meets the same error, and reports it at its boundary.
            Log::Info("The camera's drawing cannot be keyed, so it is drawn: {}", FullText(error));
            return std::nullopt;
        }
        if (!seen)
            return std::nullopt;
        key.Add(*seen);
    }
    return key.Value();
}

/// Whether the screen's plain picture lacks the last frame, which was drawn into the window and shown.
bool ScreenIsBehindWindow()
{
    return screen && screen->IsBehindWindow();
}

Surface& SurfaceToRead(RenderTexture* target)
{
    if (target)
        return target->GetSurface();
    if ((!Gl::Window() && handDrawnFrame != Time::FrameCount()) || ScreenIsBehindWindow())
        Graphics::DrawFrame();
    return ScreenSurface();
}

Image Read(Surface& surface, Rect area)
{
    const Rect whole{std::floor(area.X), std::floor(area.Y), std::floor(area.Width), std::floor(area.Height)};
    const Rect inside = whole.Intersection(surface.Area());
    if (inside != whole)
        Log::Error("Cannot read {} x {} pixels at ({}, {}) from a target of {} x {}", area.Width, area.Height, area.X,
                   area.Y, surface.Area().Width, surface.Area().Height);
    return surface.Read(Truncate(inside.X), Truncate(inside.Y), Truncate(inside.Width), Truncate(inside.Height));
}

/// Before the cameras that draw last over the softened picture, `over`: the keys of all that they draw.
void PlanOver(std::span<const Handle<Camera>> over)
{
    Surface& surface = ScreenSurface();
    TileKeys& keys = surface.StartOver();
    // While the camera moves every frame is drawn whole, and the keys of one cannot serve the next: a dragged frame
    // is spared them.
    surface.PlanOver(!surface.LeftSharp() && Camera::AddKeysOver(over, keys), inParts);
}

/// Before the cameras that start the screen's picture on a clear, `over`, when none covers it and the first draws
/// without multisampling, as the widgets of a screen that hides the world: the keys of all that they draw, and the
/// clear, only where they are to draw. A camera with multisampling among them, as the one over the dress-up screen
/// for the pictures that the player lays out, draws whole, unless it shows nothing this frame.
void PlanOverClear(std::span<const Handle<Camera>> over)
{
    Surface& surface = ScreenSurface();
    TileKeys& keys = surface.StartOver();
    const bool keyed = Camera::AddKeysOver(over, keys) && std::ranges::all_of(over, [](const Handle<Camera>& camera) {
                           return !camera->Multisampling || camera->KeptShowsNothing();
                       });
    surface.PlanOver(keyed, inParts, true);
    surface.BindForDrawing(false, false);
    if (const std::optional<std::span<const Rect>> parts = surface.PartsOver()) {
        for (const Rect& part : *parts) {
            Gl::SetScissor(part);
            Gl::Clear(Color::Clear, true);
        }
        Gl::SetScissor({});
    } else
        Gl::Clear(Color::Clear, true);
}

void DrawCameras()
{
    // Drawing prepares widgets, which may switch cameras on and off.
    static std::vector<Handle<Camera>> cameras;
    cameras.assign(Camera::Enabled().begin(), Camera::Enabled().end());
    const std::optional<float> cover = CoverDepth();
    std::erase_if(cameras, [&](const Handle<Camera>& camera) { return IsHidden(*camera, cover); });
    const auto first =
        std::ranges::find_if(cameras, [](const Handle<Camera>& camera) { return !camera->TargetTexture; });
    // Where every camera on the screen draws over the clear, the first of them plain, as the widgets of a screen that
    // hides the world, they draw in a frame at rest only where they changed since the last frame; the pictures that
    // they show are all drawn by then, the cameras that draw into textures coming first.
    const bool plannedOnClear = first != cameras.end() && !(*first)->Multisampling && ScreenOverlay::IsEmpty() &&
                                std::all_of(first, cameras.end(), [](const Handle<Camera>& camera) {
                                    return !camera->TargetTexture && !camera->CoversTarget();
                                });
    if (!plannedOnClear && (first == cameras.end() || !(*first)->CoversTarget())) {
        ScreenSurface().BindForDrawing(first != cameras.end() && (*first)->Multisampling, false);
        Gl::Clear(Color::Clear, true);
    }
    // The window's buffer takes a picture that starts with a camera that covers the screen and softens it, when the
    // cameras on the screen that soften come before all that do not: one that followed them would take the picture
    // back into the smooth set, with its depths, which stay in the window.
    const auto onScreen = [](bool multisampled) {
        return [multisampled](const Handle<Camera>& camera) {
            return !camera->TargetTexture && camera->Multisampling == multisampled;
        };
    };
    const auto firstPlain = std::find_if(first, cameras.end(), onScreen(false));
    const bool intoWindow = windowFrame && first != cameras.end() && (*first)->CoversTarget() &&
                            (*first)->Multisampling && std::none_of(firstPlain, cameras.end(), onScreen(true));
    ScreenSurface().AllowWindow(intoWindow);
    ScreenSurface().HoldMotion(windowFrame && motionHeld);
    const ScopeExit disallow([] {
        if (screen) {
            screen->AllowWindow(false);
            screen->HoldMotion(false);
        }
    });
    // The cameras that draw last, over the softened picture of those before them and without multisampling, as the
    // widgets do, draw in a frame at rest only where the picture or they changed since the last frame: what each
    // draws is known from its key, which kept it.
    const bool planned = first != cameras.end() && (*first)->CoversTarget() && (*first)->Multisampling &&
                         firstPlain != cameras.end() && ScreenOverlay::IsEmpty() &&
                         std::all_of(firstPlain, cameras.end(), [](const Handle<Camera>& camera) {
                             return !camera->TargetTexture && !camera->Multisampling && !camera->CoversTarget();
                         });
    bool overDrawn = true;
    for (auto camera = cameras.begin(); camera != cameras.end(); ++camera) {
        // Cleared even where a camera let go of the first one while it drew.
        if (plannedOnClear && camera == first)
            PlanOverClear(std::span(first, cameras.end()));
        if (*camera) {
            if (planned && camera == firstPlain)
                PlanOver(std::span(firstPlain, cameras.end()));
            const FrameTimes::Part part([&] { return "6c camera " + (*camera)->GetObject()->Tag; });
            const bool drawn = Boundary("Camera::Render", [&] { (*camera)->Render(); });
            overDrawn = overDrawn && drawn;
            FinishForTimes();
        }
    }
    if (screen)
        screen->EndOver(overDrawn);
}

/// Draws the frame again whole on a screen of its own, and compares the two pictures. The screen of the whole frames
/// is kept from one to the next, as the screen is, so that a frame that the camera left sharp in motion is compared
/// with one left sharp too; `unchanged`, the frame was not drawn for its key was the last one's, and the picture that
/// the screen kept is compared with the frame drawn on a new screen, with nothing kept that a key could have spared.
void CompareWithWhole(bool unchanged = false)
{
    std::unique_ptr<Surface> fresh;
    std::unique_ptr<Surface>& aside = unchanged ? fresh : wholeScreen;
    std::swap(screen, aside);
    const bool wasInParts = std::exchange(inParts, false);
    const bool wasKeeping = Surface::IsKeeping();
    Surface::SetKeeping(false);
    const bool wasWindowFrame = std::exchange(windowFrame, false);
    const std::optional<std::uint64_t> key = drawnKey;
    // The pictures that cameras draw into are drawn whole into pictures of their own too, so that what a camera that
    // draws into one spares is compared as well.
    static std::vector<Handle<RenderTexture>> pictures;
    pictures.clear();
    for (Camera* camera : Camera::Enabled())
        if (camera->TargetTexture && std::ranges::find(pictures, camera->TargetTexture) == pictures.end())
            pictures.push_back(camera->TargetTexture);
    for (const Handle<RenderTexture>& picture : pictures)
        picture->DrawAside(true);
    Image whole;
    {
        const ScopeExit back([&] {
            for (const Handle<RenderTexture>& picture : pictures)
                if (picture)
                    picture->DrawAside(false);
            std::swap(screen, aside);
            inParts = wasInParts;
            Surface::SetKeeping(wasKeeping);
            windowFrame = wasWindowFrame;
            drawnKey = key;
        });
        // Softened whole, so that what the softening in parts leaves out shows as a difference.
        ScreenSurface().SoftenAlwaysWhole();
        DrawCameras();
        ScreenSurface().Resolve();
        if (!ScreenOverlay::IsEmpty()) {
            ScreenSurface().BindForDrawing(false, true);
            ScreenOverlay::Draw();
        }
        whole = ScreenSurface().Read(0, 0, Screen::Width(), Screen::Height());
    }
    // A frame in the window's buffer is not read from there, which would change what follows.
    if (ScreenSurface().IsInWindow())
        return;
    ++compared.Frames;
    if (unchanged)
        ++compared.Unchanged;
    else
        compared.InParts += screen->SquaresDrawnOver().has_value();
    if (ScreenSurface().Read(0, 0, Screen::Width(), Screen::Height()).Pixels != whole.Pixels) {
        ++compared.Differing;
        Log::Error("Frame {}{} differs from the same frame drawn whole", Time::FrameCount(),
                   unchanged ? ", kept from the last for its key was the same," : "");
    }
}

void Present()
{
    if (!Gl::Window() || !std::exchange(presentDue, false))
        return;
    {
        const FrameTimes::Part part([] { return "8a the copy into the window"; });
        ScreenSurface().CopyToWindow();
        FinishForTimes();
    }
    {
        const FrameTimes::Part part([] { return "8b the swap"; });
        SDL_GL_SwapWindow(Gl::Window());
    }
    for (const std::string& what : std::exchange(toNoteWhenShown, {}))
        Log::Info("{} is shown {:.0f} ms after the start", what, Clock::SinceProcessStart().TotalMilliseconds());
    if (std::exchange(awaitedNoted, false))
        preparingHeldUntil.reset();
}

/// Lays the picture that ShowFirst gave into the screen's pixels, unless the screen has since taken another size.
bool LayFirstPicture()
{
    const Image picture = *std::exchange(firstPicture, std::nullopt);
    Surface& surface = ScreenSurface();
    if (Rect{0, 0, float(picture.Width), float(picture.Height)} != surface.Area())
        return false;
    surface.Resolve();
    glBindTexture(GL_TEXTURE_2D, surface.ColorTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.Width, picture.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.Pixels.data());
    // The cameras draw the next frame afresh.
    drawnKey.reset();
    return true;
}

const FrameHook drawHook(FramePhase::Draw, [] {
    const ScopeExit heldNoMore([] { motionHeld = false; });
    if (!Gl::Window())
        return;
    if (firstPicture && LayFirstPicture()) {
        presentDue = true;
        return;
    }
    // A script reads the screen at any frame, and is not kept waiting by a drawing that is dear; while it compares
    // the frames with frames drawn whole, it draws them as a player's window does, only when they changed.
    if (Application::Settings().Scripted && !comparing)
        Graphics::DrawFrame();
    else {
        windowFrame = Gl::WindowHasDepth();
        const ScopeExit drawn([] { windowFrame = false; });
        if (!Graphics::DrawFrameIfChanged())
            return;
    }
    presentDue = true;
});
const FrameHook presentHook(FramePhase::Present, &Present);
const FrameHook shutdownHook(FramePhase::Shutdown, [] {
    screen.reset();
    wholeScreen.reset();
    comparing = false;
    inParts = true;
    handDrawnFrame = -1;
    drawnKey.reset();
    presentDue = false;
    windowFrame = false;
    softeningDue = false;
    motionHeld = false;
    firstPicture.reset();
    StatesToPrepare().clear();
    preparingHeldUntil.reset();
    awaitedNoted = false;
    DrawStates::FinishPreparing();
    Lighting::Current() = {};
});

}

Surface& Surface::ToDrawOn(RenderTexture* target)
{
    if (target) {
        target->NoteDrawing(std::nullopt);
        return target->GetSurface();
    }
    handDrawnFrame = Time::FrameCount();
    return ScreenSurface();
}

void Graphics::NoteWhenShown(std::string what)
{
    if (!Gl::Window())
        return;
    toNoteWhenShown.push_back(std::move(what));
    awaitedNoted = preparingHeldUntil.has_value();
}

void Graphics::ShowFirst(Image picture)
{
    if (Gl::Window())
        firstPicture = std::move(picture);
}

void Graphics::SetScreenCover(std::function<std::optional<float>()> cover)
{
    ScreenCover() = std::move(cover);
}

void Graphics::KeepStillPictures(bool on)
{
    Surface::SetKeeping(on);
}

bool Graphics::KeepsStillPictures()
{
    return Surface::IsKeeping();
}

void Graphics::SetScreenSamples(int samples)
{
    screenSamples = samples;
    screen.reset();
}

bool Graphics::DrawFrameIfChanged()
{
    Gl::Require();
    // Something drawn on the screen by hand is drawn over; a launch is timed by the frame that shows it.
    const bool due = handDrawnFrame != -1 || (Gl::Window() && !toNoteWhenShown.empty());
    // What the key gathers is what the drawing would gather again.
    Camera::KeepGathered(true);
    const ScopeExit forget([] { Camera::KeepGathered(false); });
    std::optional<std::uint64_t> key;
    {
        const FrameTimes::Part part([] { return "6a the cameras' gathering and keys"; });
        key = FrameKey();
    }
    // A picture left sharp while the camera moved is softened once it stands still, though it would look the same.
    if (!due && key && key == drawnKey && screen && !screen->LeftSharp()) {
        screen->StoodStill();
        if (wholeScreen)
            wholeScreen->StoodStill();
        // A change that the key missed shows here first: the frame is not drawn, and the screen keeps the last one.
        // The cameras' drawing on the screen of the whole frames is not the caller's by hand.
        if (comparing) {
            CompareWithWhole(true);
            handDrawnFrame = -1;
        }
        return false;
    }
    DrawFrame();
    drawnKey = key;
    return true;
}

void Graphics::ShowAgain()
{
    drawnKey.reset();
}

void Graphics::HoldMotion()
{
    motionHeld = true;
}

void Graphics::PrepareSoftening()
{
    softeningDue = true;
}

void Graphics::RecordDrawStates(bool on)
{
    DrawStates::SetRecording(on);
}

std::set<std::string> Graphics::TakeDrawStates()
{
    return DrawStates::TakeRecorded();
}

void Graphics::PrepareDrawStates(std::vector<std::string> states)
{
    if (!Gl::Window())
        return;
    std::ranges::reverse(states);
    StatesToPrepare() = std::move(states);
}

int Graphics::DrawStatesToPrepare()
{
    return int(StatesToPrepare().size());
}

void Graphics::HoldDrawStatesUntilShown()
{
    if (!Gl::Window() || StatesToPrepare().empty())
        return;
    preparingHeldUntil = std::chrono::steady_clock::now() + LongestHold;
    awaitedNoted = false;
}

namespace {

void PrepareSomeDrawStates()
{
    std::vector<std::string>& states = StatesToPrepare();
    if (states.empty())
        return;
    const auto start = std::chrono::steady_clock::now();
    if (preparingHeldUntil && start < *preparingHeldUntil)
        return;
    preparingHeldUntil.reset();
    awaitedNoted = false;
    do {
        const std::string state = std::move(states.back());
        states.pop_back();
        try {
            DrawStates::Prepare(state);
        } catch (const std::exception& error) {
            // A state from an older build of the list: the screen that meets it compiles it as ever.
            Log::Warning("The draw state \"{}\" cannot be prepared: {}", state, error.what());
        }
    } while (!states.empty() &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
                 PreparingMilliseconds);
    if (states.empty())
        DrawStates::FinishPreparing();
}

}

void Graphics::DrawFrame()
{
    Gl::Require();
    const auto start = std::chrono::steady_clock::now();
    Gl::Counts() = {};
    drawnKey.reset();
    if (std::exchange(softeningDue, false)) {
        // With the states of a frame that softens, and in a window of one in motion; the cameras then draw the whole
        // screen afresh.
        if (Gl::Window())
            ScreenSurface().PrepareLaying();
        ScreenSurface().BindForDrawing(true, false);
        ScreenSurface().Resolve();
    }
    PrepareSomeDrawStates();
    FinishForTimes();
    DrawCameras();
    {
        const FrameTimes::Part part([] { return "6d the softening after the cameras"; });
        ScreenSurface().Resolve();
        FinishForTimes();
    }
    if (!ScreenOverlay::IsEmpty()) {
        ScreenSurface().BindForDrawing(false, true);
        ScreenOverlay::Draw();
    }
    // A software driver does its work on other threads, and would let frames pile up.
    if (Info().IsSoftware)
        glFinish();
    lastStats = Gl::Counts();
    lastStats.Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (FrameTimes::On()) {
        FrameTimes::Count("frames drawn", 1);
        FrameTimes::Count("frames softened whole", lastStats.SoftenedWhole);
        FrameTimes::Count("squares of 32 cleared in pictures drawn into textures", lastStats.SquaresCleared);
        FrameTimes::Count("squares of 32 brought back from the kept picture", lastStats.SquaresRestored);
        FrameTimes::Count("squares of 8 softened", lastStats.SquaresSoftened);
        FrameTimes::Count("squares of 8 reached, their pixels as before", lastStats.SquaresHeldSoft);
        FrameTimes::Count("squares of 8 of widgets laid from their picture", lastStats.SquaresLaid);
        FrameTimes::Count("squares of 32 of such widgets drawn straight", lastStats.SquaresDrawnStraight);
        if (screen) {
            // None is every square.
            const Rect area = screen->Area();
            const int every = ((int(area.Width) + 31) / 32) * ((int(area.Height) + 31) / 32);
            FrameTimes::Count("squares of 32 that the widgets drew in", screen->SquaresDrawnOver().value_or(every));
        }
        FrameTimes::Count("draws", lastStats.DrawCalls);
        FrameTimes::Count("triangles", lastStats.Triangles);
        FrameTimes::Count("triangles left out under floors", lastStats.TrianglesUnderFloors);
    }
    if (comparing)
        CompareWithWhole();
    handDrawnFrame = -1;
    ++drawnFrames;
}

void Graphics::DrawInParts(bool on)
{
    inParts = on;
}

std::optional<int> Graphics::SquaresDrawnOver()
{
    return screen ? screen->SquaresDrawnOver() : std::nullopt;
}

void Graphics::CompareWithWholeFrames(bool on)
{
    comparing = on;
    compared = {};
    // Both start afresh, with the same past.
    wholeScreen.reset();
    if (on)
        screen.reset();
}

const Graphics::Compared& Graphics::ComparedFrames()
{
    return compared;
}

const DrawStats& Graphics::Stats()
{
    return lastStats;
}

int Graphics::DrawnFrames()
{
    return drawnFrames;
}

void Graphics::Clear(Color color)
{
    Surface::ToDrawOn(RenderTexture::Active().Get()).BindForDrawing(false, false);
    Gl::Clear(color, true);
}

void Graphics::Blit(Handle<Texture> source, Handle<RenderTexture> target, Handle<Material> material)
{
    // What is laid over the screen's last frame needs it in the plain picture.
    if (!target && ScreenIsBehindWindow())
        DrawFrame();
    Surface::ToDrawOn(target.Get()).BindForDrawing(false, true);
    FullScreen::Draw(source.Get(), material.Get());
}

Image Graphics::ReadPixels(Rect area)
{
    return Read(SurfaceToRead(RenderTexture::Active().Get()), area);
}

Image Graphics::CaptureScreen()
{
    Image image = Read(SurfaceToRead(nullptr), Screen::Area());
    for (Color32& pixel : image.Pixels)
        pixel.A = 255;
    return image;
}

void Graphics::SaveScreenshot(const std::string& path)
{
    // Read and written a band of rows at a time: a shot holds neither its pixels whole nor its file.
    constexpr int band = 64;
    Surface& screen = SurfaceToRead(nullptr);
    const Rect area = Screen::Area();
    Image::SavePngInBands(path, Truncate(area.Width), Truncate(area.Height), band, [&](int above, int count) {
        Image rows = Read(screen, {area.X, area.Y + area.Height - float(above + count), area.Width, float(count)});
        for (Color32& pixel : rows.Pixels)
            pixel.A = 255;
        return rows;
    });
}
