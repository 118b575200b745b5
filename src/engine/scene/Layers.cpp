/*
 * Keeps one table of names in which the index is the layer's number and an empty string marks a
 * layer without a name. Lookups turn names into numbers, and masks gather those numbers as bits.
 */
#include "engine/scene/Layers.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <array>

namespace {

constexpr int FirstFreeLayer = 8;

std::array<std::string, Layers::Count>& Names()
{
    static std::array<std::string, Layers::Count> names{"Default", "", "Ignore Raycast", "", "", "UI"};
    return names;
}

}

LayerMask LayerMask::Parse(std::string_view text)
{
    // Inverts all that follows, not just the first name: "~Default,UI" is ~(1 | 32), so every
    // layer but 0 and 5.
    if (text.starts_with('~'))
        return ~Parse(text.substr(1));
    if (text == "Everything" || text == "Nothing")
        return text == "Nothing" ? LayerMask() : Layers::Everything;
    int bits = 0;
    for (const std::string& name : Strings::Split(text, ',', Strings::Empty::Remove))
        bits |= Of(Layers::Parse(Strings::Trim(name)));
    return bits;
}

namespace Layers {

int Define(std::string_view name)
{
    if (const int known = Find(name); known >= 0)
        return known;
    const auto free = std::find(Names().begin() + FirstFreeLayer, Names().end(), "");
    if (free == Names().end())
        throw StateError("No layer is left for \"{}\"", name);
    *free = name;
    return static_cast<int>(free - Names().begin());
}

void Define(int layer, std::string_view name)
{
    // Throws for a number outside 0 to 31, and replaces a name that is already there.
    Names().at(layer) = name;
}

int Find(std::string_view name)
{
    const auto found = std::ranges::find(Names(), name);
    // An empty name would match the first unnamed layer, so it is ruled out.
    return name.empty() || found == Names().end() ? -1 : static_cast<int>(found - Names().begin());
}

const std::string& Name(int layer)
{
    static const std::string none;
    return layer >= 0 && layer < Count ? Names()[layer] : none;
}

LayerMask Mask(std::initializer_list<std::string_view> names)
{
    int bits = 0;
    // Without this test the -1 of an unknown name would set bit 31.
    for (const std::string_view name : names)
        if (const int layer = Find(name); layer >= 0)
            bits |= LayerMask::Of(layer);
    return bits;
}

int Parse(std::string_view text)
{
    // A number wins over a name and needs no name in the table: "9" gives 9. An unknown name
    // becomes -1 and fails the range check.
    const int layer = TryParseInt(text).value_or(Find(text));
    if (layer < 0 || layer >= Count)
        throw ArgumentError("There is no layer \"{}\"", text);
    return layer;
}

}
