/*
 * Reads colours from names or hexadecimal digits, writes them as hexadecimal, and converts to and
 * from hue, saturation and value. The names sit in one table for the whole program, and are folded
 * to lower case both when added and when looked up. Hue counts in turns, so that 1 is the whole
 * circle.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <charconv>
#include <fmt/core.h>
#include <map>
#include <stdexcept>

namespace {

// Built on the first call, and handed out by reference so that DefineName can add to it.
std::map<std::string, Color>& NamedColors()
{
    static std::map<std::string, Color> colors{
        {"white", Color::White},
        {"black", Color::Black},
        {"clear", Color::Clear},
        {"gray", Color::Gray},
        {"grey", Color::Gray},
        {"red", Color::Red},
        {"green", Color::FromHex(0x008000)},
        {"lime", Color::Green},
        {"blue", Color::Blue},
        {"yellow", Color::Yellow},
        {"cyan", Color::Cyan},
        {"magenta", Color::Magenta},
        {"orange", Color::FromHex(0xFFA500)},
        {"purple", Color::FromHex(0x800080)},
        {"brown", Color::FromHex(0xA52A2A)},
        {"silver", Color::FromHex(0xC0C0C0)},
        {"navy", Color::FromHex(0x000080)},
        {"teal", Color::FromHex(0x008080)},
    };
    return colors;
}

std::string Folded(std::string name)
{
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // beyond ASCII can be.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::optional<Color> ParseHex(std::string_view digits)
{
    // Up to four digits give one to a channel, more give two: 3, 4, 6 and 8 digits pass. Five fail
    // as an odd count of pairs, and two as too few channels.
    const std::size_t width = digits.size() <= 4 ? 1 : 2;
    const std::size_t channels = digits.size() / width;
    if (digits.size() % width != 0 || channels < 3 || channels > 4)
        return std::nullopt;
    Color color;
    for (std::size_t channel = 0; channel < channels; ++channel) {
        const char* first = digits.data() + channel * width;
        unsigned value = 0;
        // from_chars stops at the first character that is no hex digit, so a short stop refuses
        // "1G" instead of reading it as 1.
        if (std::from_chars(first, first + width, value, 16).ptr != first + width)
            return std::nullopt;
        // Dividing by 15 makes a single digit equal to its double: 8 / 15 is the same as 0x88 /
        // 255.
        color[static_cast<int>(channel)] = static_cast<float>(value) / (width == 1 ? 15.0f : 255.0f);
    }
    return color;
}

} // namespace

Color Color::FromHsv(float hue, float saturation, float value)
{
    // All three channels follow one curve over six sectors, each shifted by its offset. For hue 0
    // at full saturation and value, red's sector 5 clamps to 0 and leaves 1, while green's 3 and
    // blue's 1 both clamp to 1 and leave 0.
    const auto channel = [&](float offset) {
        const float sector = Math::Repeat(offset + hue * 6, 6);
        return value - value * saturation * Math::Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1)};
}

std::optional<Color> Color::TryParse(std::string_view text)
{
    if (text.starts_with('#'))
        return ParseHex(text.substr(1));
    const auto named = NamedColors().find(Folded(std::string(text)));
    return named == NamedColors().end() ? std::nullopt : std::optional(named->second);
}

Color Color::Parse(std::string_view text)
{
    if (const auto color = TryParse(text))
        return *color;
    throw std::invalid_argument(fmt::format("\"{}\" is not a colour", text));
}

void Color::DefineName(std::string name, Color color)
{
    // A name that is already there, built in or not, takes the new colour.
    NamedColors()[Folded(std::move(name))] = color;
}

std::string Color::ToHex() const
{
    // Alpha is left out here; ToString adds it and the "#", in the form that TryParse reads.
    const Color32 bytes = Color32::From(*this);
    return fmt::format("{:02X}{:02X}{:02X}", bytes.R, bytes.G, bytes.B);
}

std::string Color::ToString() const
{
    return fmt::format("#{}{:02X}", ToHex(), Color32::ToByte(A));
}

Vector3 Color::ToHsv() const
{
    const float value = std::max({R, G, B});
    const float range = value - std::min({R, G, B});
    // Greys and black have no hue, and would divide by 0 below.
    if (range <= 0 || value <= 0)
        return {0, 0, value};
    // The strongest channel sets the base: red 0, green 2, blue 4. (1, 0, 0.5) gives -0.5, which
    // Repeat below brings round to a hue of about 0.917.
    const float sector = value == R ? (G - B) / range : value == G ? 2 + (B - R) / range : 4 + (R - G) / range;
    return {Math::Repeat(sector / 6, 1), range / value, value};
}
