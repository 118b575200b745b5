#pragma once

#include "engine/host/WindowState.h"
#include "engine/host/XWindowState.h"
#include "engine/math/Vector2.h"

#include <chrono>
#include <memory>
#include <utility>

struct Image;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

/// The game's window, with the graphics context. It turns the desktop's events into input, pauses, and requests to
/// quit; F11 takes it to full screen and back. Throws when there is no display or no OpenGL.
class Window {
public:
    /// A width or height of 0 asks for the size that suits the display: 1280x720 times its scale (or `scale`), within
    /// its bounds. A place that no display shows any more is passed over for the middle of the first.
    Window(const std::string& title, const WindowState& state, const Image& icon, std::optional<double> scale = {});
    Window(const std::string& title, int width, int height, const Image& icon)
        : Window(title, WindowState{.Width = width, .Height = height}, icon)
    {
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// A window of its own that tells why the game cannot start, for a player who started it from the desktop and
    /// sees no standard error; it waits for her to close it. False where nothing can show it, as without a display.
    static bool ShowFailure(const std::string& title, const std::string& text);

    /// While a script plays, the player can only resize and close the window.
    void HandleEvents(bool scripted);
    /// Sleeps until there is an event, or for a moment.
    static void WaitForEvent();
    int RefreshRate() const;
    /// Frames a second to draw: the display's rate while the player is at work, fewer once she has left the mouse
    /// and keys alone for a while and a software driver pays for every frame with the processor.
    int FrameRate() const;
    /// The size of the window when it is not full screen, to open at the next time.
    std::pair<int, int> WindowedSize() const;
    /// The windowed place and size, and whether it is maximised or full screen, to open so at the next time.
    WindowState State() const;
    void SetFullScreen(bool on);
    bool IsFullScreen() const;

private:
    void HandleInput(const SDL_Event& event) const;
    static void HandleStateChange(const SDL_WindowEvent& event);
    void MeasureScreen();
    /// How the window stands by what the window manager says, which knows also what it did by itself; by SDL's
    /// flags where there is none.
    XWindowState::Standing Standing() const;
    /// Neither maximised nor full screen, by SDL or by the window manager.
    bool IsWindowed() const;
    void NoteWindowedPlace();
    /// The size that SDL reports, when the window is windowed and the next start could open at it.
    void NoteWindowedSize();
    Vector2 ToScreen(int x, int y) const;

    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> _window;
    std::pair<int, int> _windowedSize;
    std::optional<std::pair<int, int>> _windowedPlace;
    std::chrono::steady_clock::time_point _lastInput = std::chrono::steady_clock::now();
    float _pixelsPerPoint = 1;
};
