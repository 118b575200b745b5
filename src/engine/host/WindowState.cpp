/*
 * Turns the window's saved place, size and state into lines of text and back, and picks the factor
 * for the window's first size. Reading takes the lines one by one in whatever order they come, and
 * writing leaves out what is unset. The scale falls through its sources in turn: a value that is
 * absent, not a number or out of bounds passes the question on to the next source.
 */
#include "engine/host/WindowState.h"

#include "engine/host/Options.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <cmath>

namespace {

constexpr double PointsPerInch = 96;

/// A scale that reads as a number within the bounds, or none.
std::optional<double> Bounded(std::optional<double> scale)
{
    if (scale && std::isfinite(*scale) && *scale >= SmallestWindowScale && *scale <= LargestWindowScale)
        return scale;
    return std::nullopt;
}

/// A display of fewer than 96 dots per inch still gets the usual size; others an eighth's step.
std::optional<double> FromDpi(std::optional<double> dpi)
{
    if (!dpi || !std::isfinite(*dpi) || *dpi <= 0)
        return std::nullopt;
    // What a display reports is a little off the density that it was made for: 191.9 for 192.
    constexpr double Step = 8;
    // 191.9 / 96 * 8 is 15.99, which rounds to 16 and gives 2; 144 gives 12 / 8 = 1.5. A density
    // of 400 comes to 4.125, above the largest scale, and so gives none.
    return *dpi <= PointsPerInch ? 1 : Bounded(std::round(*dpi / PointsPerInch * Step) / Step);
}

}

WindowState WindowState::Parse(std::string_view text, std::vector<std::string>* refused)
{
    WindowState state;
    for (const std::string& line : Strings::Split(std::string(text), '\n')) {
        const std::string trimmed = Strings::Trim(line);
        const std::vector<std::string> words = Strings::Split(trimmed, ' ');
        // Blank lines are passed over here, so that they do not count as refused.
        if (words.empty() || words[0].empty())
            continue;
        // The number of words is part of the match: "place 10" falls through to `refused`. When a
        // line comes twice, the later one wins.
        if (words[0] == "place" && words.size() == 3 && TryParseInt(words[1]) && TryParseInt(words[2]))
            state.Place = std::pair{ParseInt(words[1]), ParseInt(words[2])};
        else if (const auto size =
                     words[0] == "size" && words.size() == 2 ? Options::TryParseSize(words[1]) : std::nullopt)
            std::tie(state.Width, state.Height) = *size;
        else if (words[0] == "maximised" && words.size() == 1)
            state.Maximised = true;
        else if (words[0] == "full-screen" && words.size() == 1)
            state.FullScreen = true;
        else if (refused)
            refused->push_back(trimmed);
    }
    return state;
}

std::string WindowState::ToText() const
{
    std::string text;
    if (Place)
        text += fmt::format("place {} {}\n", Place->first, Place->second);
    if (Width > 0 && Height > 0)
        text += fmt::format("size {}x{}\n", Width, Height);
    if (Maximised)
        text += "maximised\n";
    if (FullScreen)
        text += "full-screen\n";
    return text;
}

std::optional<double> ChosenScale(std::optional<double> chosen, const char* gdkScale, std::optional<double> xftDpi)
{
    if (const auto scale = Bounded(chosen))
        return scale;
    // An empty GDK_SCALE counts as unset, and one out of bounds still leaves the choice to
    // Xft.dpi.
    if (gdkScale && *gdkScale)
        if (const auto scale = Bounded(TryParseDouble(gdkScale)))
            return scale;
    return FromDpi(xftDpi);
}

double DisplayScale(std::optional<double> chosen, const char* gdkScale, std::optional<double> xftDpi,
                    std::optional<double> displayDpi)
{
    return ChosenScale(chosen, gdkScale, xftDpi).value_or(FromDpi(displayDpi).value_or(1));
}
