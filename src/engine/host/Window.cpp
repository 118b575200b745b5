#include "engine/host/Window.h"

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"

#include "engine/host/Options.h"
#include "engine/host/XResources.h"
#include "engine/host/XWindowState.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr float PointsPerInch = 96;
constexpr int UsualRefreshRate = 60;
/// What the game draws at on a software driver once the player has been idle for `ActiveTime`: figures still walk
/// smoothly, and the processor has half of its frames back.
constexpr int RestingFrameRate = 30;
constexpr std::chrono::seconds ActiveTime{3};
constexpr int UsualWidth = 1280;
constexpr int UsualHeight = 720;

Key ToKey(SDL_Keycode code)
{
    static const std::map<SDL_Keycode, Key> named{
        {SDLK_UP, Key::UpArrow},        {SDLK_DOWN, Key::DownArrow},
        {SDLK_LEFT, Key::LeftArrow},    {SDLK_RIGHT, Key::RightArrow},
        {SDLK_HOME, Key::Home},         {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},     {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_INSERT, Key::Insert},     {SDLK_SCROLLLOCK, Key::ScrollLock},
        {SDLK_KP_ENTER, Key::Return},   {SDLK_AC_BACK, Key::Back},
        {SDLK_LSHIFT, Key::LeftShift},  {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
        {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},
        {SDLK_LGUI, Key::LeftCommand},  {SDLK_RGUI, Key::RightCommand},
    };
    if (code >= 0 && code <= SDLK_DELETE)
        return static_cast<Key>(code);
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + code - SDLK_F1);
    return named.contains(code) ? named.at(code) : Key::None;
}

std::optional<MouseButton> ToButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
    }
}

void PostFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase)
{
    if (SDL_GetTouchDeviceType(finger.touchId) == SDL_TOUCH_DEVICE_DIRECT)
        Input::Post(InputEvent::Finger{static_cast<int>(finger.fingerId), phase,
                                       Vector2::Scale({finger.x, 1 - finger.y}, Screen::Size())});
}

/// A button let go while the window was hidden or had lost the pointer to another window reached that other one: the
/// game would go on dragging with it. What the pointer holds now decides, as the window comes back.
void ReleaseButtonsLetGo()
{
    const Uint32 down = SDL_GetGlobalMouseState(nullptr, nullptr);
    for (const auto& [button, mask] :
         {std::pair{MouseButton::Left, SDL_BUTTON_LMASK}, std::pair{MouseButton::Right, SDL_BUTTON_RMASK},
          std::pair{MouseButton::Middle, SDL_BUTTON_MMASK}})
        if (Input::IsHeld(button) && !(down & mask))
            Input::Post(InputEvent::MousePress{button, false});
}

void SetIcon(SDL_Window* window, const Image& icon)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.Width, icon.Height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    for (int y = 0; y < icon.Height; ++y)
        std::copy_n(&icon.Pixels[(icon.Height - 1 - y) * icon.Width], icon.Width,
                    static_cast<Color32*>(surface->pixels) + y * surface->pitch / 4);
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

void StartVideo()
{
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NotSupportedError("Cannot open a window: {}", SDL_GetError());
    // Left to itself, SDL takes its invisible driver when it finds no display.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER"))
        throw NotSupportedError("Cannot open a window: there is no display (try --headless)");
}

/// The display's dots per inch; none, said once in the log, where the driver tells none.
std::optional<double> DisplayDpi()
{
    float dpi = 0;
    const bool told = SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0;
    if (told && dpi > 0)
        return dpi;
    static bool said = false;
    if (!std::exchange(said, true))
        Log::Info("The display tells no density ({}): the window opens at the usual size, {}x{}; --scale, GDK_SCALE "
                  "or Xft.dpi scales it",
                  told ? "it gives none" : SDL_GetError(), UsualWidth, UsualHeight);
    return std::nullopt;
}

/// 1280x720 times the display's scale, shrunk to fit what the display leaves free for windows.
std::pair<int, int> SuitedSize(std::optional<double> chosenScale)
{
    const bool x11 = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    // The display's density is asked only when nothing else gives the scale.
    auto scale = ChosenScale(chosenScale, SDL_getenv("GDK_SCALE"), x11 ? XResources::XftDpi() : std::nullopt);
    if (!scale)
        scale = DisplayScale(std::nullopt, nullptr, std::nullopt, DisplayDpi());
    int width = static_cast<int>(std::lround(UsualWidth * *scale));
    int height = static_cast<int>(std::lround(UsualHeight * *scale));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                    static_cast<float>(usable.h) / static_cast<float>(height)});
        width = static_cast<int>(static_cast<float>(width) * fit);
        height = static_cast<int>(static_cast<float>(height) * fit);
    }
    return {width, height};
}

/// Whether a window there would show enough of itself on some display to be dragged back.
bool IsOnSomeDisplay(std::pair<int, int> place, std::pair<int, int> size)
{
    constexpr int Grip = 64;
    const SDL_Rect window{place.first, place.second, std::max(size.first, Grip), std::max(size.second, Grip)};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds{}, seen{};
        if (SDL_GetDisplayUsableBounds(display, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &seen) &&
            seen.w >= Grip && seen.h >= Grip)
            return true;
    }
    return false;
}

}

Window::Window(const std::string& title, const WindowState& state, const Image& icon, std::optional<double> scale)
    : _window(nullptr, SDL_DestroyWindow)
{
    StartVideo();
    auto [width, height] = std::pair{state.Width, state.Height};
    if (width <= 0 || height <= 0)
        std::tie(width, height) = SuitedSize(scale);
    _windowedSize = {width, height};
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (state.Place && IsOnSomeDisplay(*state.Place, _windowedSize))
        std::tie(x, y) = *state.Place;
    Graphics::PrepareWindow();
    _window.reset(
        SDL_CreateWindow(title.c_str(), x, y, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!_window)
        throw NotSupportedError("Cannot open a window with OpenGL ES 3: {}", SDL_GetError());
    // Before the window is shown: on a shown one, the smallest size sets its size again, which undoes a maximise
    // that the window manager has not finished.
    SDL_SetWindowMinimumSize(_window.get(), std::min(width, 480), std::min(height, 320));
    SetIcon(_window.get(), icon);
    const bool isPlaceAsked = state.Place && x == state.Place->first && y == state.Place->second;
    if (isPlaceAsked)
        _windowedPlace = state.Place;
    SDL_ShowWindow(_window.get());
    if (state.Maximised)
        SDL_MaximizeWindow(_window.get());
    if (state.FullScreen)
        SDL_SetWindowFullscreen(_window.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A window manager may place a new window by rules of its own, as one that nearly fills the display, rather than
    // where it asks to be: once shown, the frame is moved to the place that it was left at.
    if (const auto frame = XWindowState::FramePlace(_window.get()); isPlaceAsked && frame && IsWindowed()) {
        if (*frame != *_windowedPlace) {
            Log::Info("The window manager put the window at {},{}; it goes back to {},{}", frame->first, frame->second,
                      _windowedPlace->first, _windowedPlace->second);
            XWindowState::MoveFrame(_window.get(), _windowedPlace->first, _windowedPlace->second);
        }
    } else {
        NoteWindowedPlace();
    }
    MeasureScreen();
    Graphics::Open(_window.get());
    MeasureScreen();
}

XWindowState::Standing Window::Standing() const
{
    const Uint32 flags = SDL_GetWindowFlags(_window.get());
    return XWindowState::Of(_window.get())
        .value_or(XWindowState::Standing{.Maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0,
                                         .FullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0});
}

bool Window::IsWindowed() const
{
    // SDL's flags as well, for they change at once where the window manager's state follows a moment later.
    const auto [maximised, fullScreen] = Standing();
    return !maximised && !fullScreen &&
           !(SDL_GetWindowFlags(_window.get()) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN));
}

void Window::NoteWindowedPlace()
{
    if (!IsWindowed())
        return;
    // A window manager puts the frame, not the window inside it, where a new window asks to be. The X server tells
    // where the frame stands now; what SDL holds lags behind until the window manager's answers have come.
    if (const auto frame = XWindowState::FramePlace(_window.get())) {
        _windowedPlace = frame;
        return;
    }
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(_window.get(), &x, &y);
    SDL_GetWindowBordersSize(_window.get(), &top, &left, nullptr, nullptr);
    _windowedPlace = {x - left, y - top};
}

void Window::NoteWindowedSize()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(_window.get(), &width, &height);
    // Only a window manager holds the window to its smallest size. A size that the next start could not open at
    // leaves the last one that it could.
    const auto opens = [](int side) { return side >= Options::SmallestSide && side <= Options::LargestSide; };
    if (opens(width) && opens(height))
        _windowedSize = {width, height};
}

WindowState Window::State() const
{
    const auto [maximised, fullScreen] = Standing();
    // Full screen is left for what the window was before: maximised, when it was so under it, and the windowed place
    // and size in any case.
    return {.Place = _windowedPlace,
            .Width = _windowedSize.first,
            .Height = _windowedSize.second,
            .Maximised = maximised,
            .FullScreen = fullScreen};
}

Window::~Window() = default;

bool Window::ShowFailure(const std::string& title, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

void Window::HandleEvents(bool scripted)
{
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT)
            Application::Quit();
        else if (event.type == SDL_APP_LOWMEMORY)
            Application::ReportLowMemory();
        else if (!scripted && event.type == SDL_WINDOWEVENT) {
            HandleStateChange(event.window);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && IsWindowed())
                NoteWindowedSize();
            if (event.window.event == SDL_WINDOWEVENT_MOVED)
                NoteWindowedPlace();
        } else if (!scripted && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
            if (!event.key.repeat)
                SetFullScreen(!IsFullScreen());
        } else if (!scripted) {
            _lastInput = std::chrono::steady_clock::now();
            HandleInput(event);
        }
    }
    MeasureScreen();
}

void Window::WaitForEvent()
{
    SDL_WaitEventTimeout(nullptr, 100);
}

int Window::RefreshRate() const
{
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(_window.get()), &mode);
    return mode.refresh_rate > 0 ? mode.refresh_rate : UsualRefreshRate;
}

int Window::FrameRate() const
{
    if (!Graphics::Info().IsSoftware || std::chrono::steady_clock::now() - _lastInput < ActiveTime)
        return RefreshRate();
    return std::min(RestingFrameRate, RefreshRate());
}

std::pair<int, int> Window::WindowedSize() const
{
    return _windowedSize;
}

void Window::SetFullScreen(bool on)
{
    SDL_SetWindowFullscreen(_window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nothing else covers the display, or gives the window its place and size back, while
    // SDL already takes the window for what it asked; with one, the size would undo the maximise that it comes back
    // to.
    if (XWindowState::IsUnmanaged(_window.get())) {
        if (SDL_Rect display{}; on && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(_window.get()), &display) == 0)
            XWindowState::Place(_window.get(), display.x, display.y, display.w, display.h);
        if (!on) {
            SDL_SetWindowSize(_window.get(), _windowedSize.first, _windowedSize.second);
            if (_windowedPlace)
                SDL_SetWindowPosition(_window.get(), _windowedPlace->first, _windowedPlace->second);
        }
    }
    MeasureScreen();
}

bool Window::IsFullScreen() const
{
    return (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::HandleInput(const SDL_Event& event) const
{
    using namespace InputEvent;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (Input::IsCursorLocked())
            return Input::Post(
                MouseShift{{static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel)}});
        return Input::Post(MouseMove{ToScreen(event.motion.x, event.motion.y)});
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const auto button = ToButton(event.button.button))
            Input::Post(MousePress{*button, event.type == SDL_MOUSEBUTTONDOWN});
        return;
    case SDL_MOUSEWHEEL: return Input::Post(Wheel{{event.wheel.preciseX, event.wheel.preciseY}});
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Input::Post(KeyPress{ToKey(event.key.keysym.sym), event.type == SDL_KEYDOWN});
    case SDL_TEXTINPUT: return Input::Post(Text{event.text.text});
    case SDL_FINGERDOWN: return PostFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return PostFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return PostFinger(event.tfinger, TouchPhase::Ended);
    default: return;
    }
}

void Window::HandleStateChange(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        Graphics::ShowAgain();
        // A window manager that minimises a maximised window tells it in one change of its state, which still says
        // maximised: the window is told so right after it is told that it is minimised, and is not shown for that.
        if (SDL_GetWindowFlags(SDL_GetWindowFromID(event.windowID)) & SDL_WINDOW_HIDDEN)
            return;
        ReleaseButtonsLetGo();
        return Application::SetPaused(false);
    // Without a compositor, what the window showed is gone once it has been covered.
    case SDL_WINDOWEVENT_EXPOSED: return Graphics::ShowAgain();
    case SDL_WINDOWEVENT_FOCUS_GAINED: ReleaseButtonsLetGo(); return Application::SetFocus(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocus(false);
    default: return;
    }
}

void Window::MeasureScreen()
{
    int points = 0, width = 0, height = 0;
    SDL_GetWindowSize(_window.get(), &points, nullptr);
    SDL_GL_GetDrawableSize(_window.get(), &width, &height);
    if (points <= 0 || width <= 0 || height <= 0)
        return;
    _pixelsPerPoint = static_cast<float>(width) / static_cast<float>(points);
    Screen::SetSize(width, height);
    Screen::SetDensity(PointsPerInch * _pixelsPerPoint);
}

Vector2 Window::ToScreen(int x, int y) const
{
    const Vector2 fromTop = Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} * _pixelsPerPoint;
    return {fromTop.X, Screen::Size().Y - fromTop.Y};
}
