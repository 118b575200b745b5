#pragma once

#include <string_view>

namespace Vessa {

/// What the game asks of the phone's own player: its system's API level, and the immersive full screen.
class VantorPlayerAndroid {
public:
    VantorPlayerAndroid() = delete;

    /// The two digits after "API-" in the operating system's text, kept once found; -1 where the text has none, as
    /// on a desktop.
    static int GetSdkVersion();
    static int ParseSdkVersion(std::string_view operatingSystem);
    /// Hides the navigation bar of a system above API level 18; a system without one, as a desktop, is left alone.
    static void HideNavigationUI();
};

}
