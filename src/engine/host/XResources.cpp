/*
 * Opens a connection of its own to the X server, reads the text density from the server's resource
 * string, and closes the connection on return.
 */
#include "engine/host/XResources.h"

#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <memory>

namespace XResources {

std::optional<double> XftDpi()
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return std::nullopt;
    // The resources that the desktop (or xrdb) put on the root window.
    const char* resources = XResourceManagerString(display.get());
    if (!resources)
        return std::nullopt;
    // Xlib's resource manager has to be initialised before the string is parsed.
    XrmInitialize();
    const std::unique_ptr<_XrmHashBucketRec, void (*)(XrmDatabase)> database(XrmGetStringDatabase(resources),
                                                                             XrmDestroyDatabase);
    char* type = nullptr;
    XrmValue value{};
    if (!database || !XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr)
        return std::nullopt;
    // The value's text belongs to the database, which is destroyed on return, so it is copied and
    // parsed while that still lives.
    return TryParseDouble(Strings::Trim(std::string(value.addr)));
}

}
