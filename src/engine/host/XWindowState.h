#pragma once

#include <optional>
#include <utility>

struct SDL_Window;

/// What the window manager says of a window, apart from every other header: Xlib's names clash.
namespace XWindowState {

struct Standing {
    bool Maximised = false;
    bool FullScreen = false;
};

/// The window's state as the window manager holds it now, which tells also of a maximised or full-screen window that
/// it made so, or back, by itself; none on a display that is not X11's or that no window manager looks after.
std::optional<Standing> Of(SDL_Window* window);

/// Whether the window is on an X server that no window manager looks after, where nothing but the game moves it.
bool IsUnmanaged(SDL_Window* window);

/// Where the window's frame stands now, as the X server has it: the window's own place less the borders that the
/// window manager tells, or the window's place where none frames it. None on a display that is not X11's.
std::optional<std::pair<int, int>> FramePlace(SDL_Window* window);

/// Asks for the window's frame to stand there, as a move of the frame by the player would.
void MoveFrame(SDL_Window* window, int x, int y);

/// Moves and sizes the X window itself, as a window manager would for full screen. SDL takes the window to be the
/// size that it asked for once it has asked; without a window manager, only this makes the window that size.
void Place(SDL_Window* window, int x, int y, int width, int height);

}
