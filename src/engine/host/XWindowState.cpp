/*
 * Reads and moves the X window behind an SDL window through Xlib, past SDL's own account of it.
 * The public functions first fetch the X display and window; on another display system they do
 * nothing, or answer none or false. What the window manager tells comes as lists from window
 * properties, where an empty list stands for a missing property and a failed read alike.
 */
#include "engine/host/XWindowState.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>
#include <span>
#include <vector>

namespace XWindowState {

namespace {

std::optional<SDL_SysWMinfo> X11Of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return info;
}

/// The atoms or windows that a property of the window holds; none when it is not there.
std::vector<unsigned long> Property(Display* display, ::Window window, const char* name, Atom type)
{
    // True looks the name up without creating it: a name that nobody has interned cannot be a
    // property of any window.
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return {};
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 64, False, type, &actualType, &format, &count, &left, &data) !=
        Success)
        return {};
    // Xlib allocated the data, so it goes back through XFree, also on the early return below.
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    // Asking with the wrong type still succeeds, but reports the actual type and hands over no
    // items.
    if (actualType != type || format != 32 || !data)
        return {};
    // Xlib hands 32-bit items as longs.
    const std::span items(reinterpret_cast<const unsigned long*>(data), count);
    return {items.begin(), items.end()};
}

}

std::optional<Standing> Of(SDL_Window* window)
{
    const auto info = X11Of(window);
    // Without a window manager the empty state list would pass for a plain windowed window, so
    // that case answers none instead.
    if (!info || IsUnmanaged(window))
        return std::nullopt;
    Display* display = info->info.x11.display;
    const auto atom = [display](const char* name) { return XInternAtom(display, name, True); };
    const Atom vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT"), horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
               fullScreen = atom("_NET_WM_STATE_FULLSCREEN");
    bool tall = false, wide = false;
    Standing standing;
    for (const unsigned long state : Property(display, info->info.x11.window, "_NET_WM_STATE", XA_ATOM)) {
        // An atom that was never interned is None, and must not match an entry of 0.
        tall |= state != None && state == vertical;
        wide |= state != None && state == horizontal;
        standing.FullScreen |= state != None && state == fullScreen;
    }
    // A window stretched along one direction alone is not maximised.
    standing.Maximised = tall && wide;
    return standing;
}

std::optional<std::pair<int, int>> FramePlace(SDL_Window* window)
{
    const auto info = X11Of(window);
    if (!info)
        return std::nullopt;
    Display* display = info->info.x11.display;
    int x = 0, y = 0;
    ::Window child = None;
    // The window's own corner in root coordinates; a framing window manager makes the window a
    // child of its frame, so its plain position would be relative to that.
    if (!XTranslateCoordinates(display, info->info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return std::nullopt;
    // Left, right, top and bottom.
    const auto borders = Property(display, info->info.x11.window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // With the window at (105, 130) and borders of 5, 5, 30 and 5, the frame stands at (100, 100).
    // Any other count is taken as no borders.
    if (borders.size() == 4) {
        x -= static_cast<int>(borders[0]);
        y -= static_cast<int>(borders[2]);
    }
    return std::pair{x, y};
}

void MoveFrame(SDL_Window* window, int x, int y)
{
    const auto info = X11Of(window);
    if (!info)
        return;
    // A window manager takes a framed window's asked place for its frame's, as for a new window.
    XMoveWindow(info->info.x11.display, info->info.x11.window, x, y);
    // Xlib buffers requests; without the flush the move could wait until something else sends
    // them.
    XFlush(info->info.x11.display);
}

void Place(SDL_Window* window, int x, int y, int width, int height)
{
    const auto info = X11Of(window);
    // X refuses a width or height of 0, and a negative one would become huge as unsigned.
    if (!info || width <= 0 || height <= 0)
        return;
    Display* display = info->info.x11.display;
    XMoveResizeWindow(display, info->info.x11.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    XFlush(display);
}

bool IsUnmanaged(SDL_Window* window)
{
    const auto info = X11Of(window);
    if (!info)
        return false;
    Display* display = info->info.x11.display;
    // A window manager that follows the EWMH standard names a window of its own in this property
    // of the root window.
    return Property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

}
