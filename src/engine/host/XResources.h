#pragma once

#include <optional>

/// What the X server's resources tell the desktop's programs, apart from every other header: Xlib's names clash.
namespace XResources {

/// The density that the desktop chose for its text, "Xft.dpi"; none without an X server or the resource.
std::optional<double> XftDpi();

}
