#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Where the window was and how it stood when the game last closed, to open it so again.
struct WindowState {
    /// The top left corner of the windowed window on the desktop; none to centre it.
    std::optional<std::pair<int, int>> Place;
    /// The windowed size; 0x0 for the size that suits the display.
    int Width = 0;
    int Height = 0;
    bool Maximised = false;
    bool FullScreen = false;

    /// The lines of ToText. A line that it does not know, or one with a bad number, drops that value alone: a file cut
    /// short or written by another version still gives back the rest. Each such line goes to `refused`, when given.
    static WindowState Parse(std::string_view text, std::vector<std::string>* refused = nullptr);
    std::string ToText() const;

    bool operator==(const WindowState&) const = default;
};

/// The scales that --scale takes.
constexpr double SmallestWindowScale = 0.5;
constexpr double LargestWindowScale = 4;

/// What the window's first size is multiplied by: the command line's --scale, then GDK_SCALE, then the X resources'
/// Xft.dpi, then the display's own dots per inch, each against 96, and 1 without any of them. Fractions stand as they
/// are, so that a 144-dpi display gets 1.5.
double DisplayScale(std::optional<double> chosen, const char* gdkScale, std::optional<double> xftDpi,
                    std::optional<double> displayDpi);
/// The scale that the first three of those give; none when none of them does, and the display's density decides.
std::optional<double> ChosenScale(std::optional<double> chosen, const char* gdkScale, std::optional<double> xftDpi);
