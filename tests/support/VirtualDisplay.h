#pragma once

#include "support/Folders.h"

#include <string>
#include <sys/types.h>

/// An X server without a screen, for trying the real window with real input. While it lives, DISPLAY names it, so
/// that the window and the tools that drive it (xdotool, xprop) meet there.
class VirtualDisplay {
public:
    /// A screen of WIDTHxHEIGHTxDEPTH at so many dots per inch, or the server's usual density at 0.
    explicit VirtualDisplay(const std::string& screen = "1280x800x24", int dotsPerInch = 0);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// Runs a command line on this display and gives what it printed; throws when it fails.
    static std::string Run(const std::string& line);
    /// The id of this process's first shown window whose title is `title`, waiting for it to appear.
    static std::string FindWindow(const std::string& title);
    /// A shell line that waits for the window called `title` that the process `pid` (a shell word, such as `$game`)
    /// shows, and prints its id. The process counts: on a busy machine the server can still list the window of a
    /// program that has just quit, under the same title and often the same id, and the line must not take that one.
    static std::string WindowOf(const std::string& pid, const std::string& title);

private:
    pid_t _server = -1;
};

/// A window manager on the virtual display, as a desktop has, with keys that act on the active window: Alt+F10
/// maximises it or gives it its size back, and Alt+F9 takes it to full screen and back, as the window manager's own
/// buttons and keys do. It ends before the display: make it after the display.
class WindowManager {
public:
    WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    /// A shell line that waits until the window `id` (a shell word) is in the state (MAXIMIZED_VERT, FULLSCREEN) or,
    /// with `!`, not in it, and fails after a minute.
    static std::string WaitFor(const std::string& id, const std::string& state, bool in = true);

private:
    TemporaryFolder _folder;
    pid_t _manager = -1;
};
