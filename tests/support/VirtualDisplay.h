#pragma once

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
