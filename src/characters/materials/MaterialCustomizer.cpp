/*
 * Builds the ordered list of material changes that MaterialComponent later carries out, and parses
 * the texts that such changes hold. AddColor turns one colour into an item for each material it
 * concerns and hands them to AddItem, the one place where items are stored and opacity is brought
 * to a single form. The static parsers keep no state and answer unreadable text with a default
 * instead of an error.
 */
#include "characters/materials/MaterialCustomizer.h"

#include "assets/blend/BlendNode.h"
#include "engine/render/Texture.h"
#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

struct ColorTargets {
    std::string Node;
    std::vector<std::string> Materials;
};

// The transparent comparator lets a string_view be looked up without building a string first.
const std::map<std::string, ColorTargets, std::less<>> ColorTypes = {
    {"skin_color", {".Skin_Color", {"UpperLimbs", "LowerLimbs", "body", "head_Material"}}},
    {"lip_color", {".Lips_Color", {"head_Material"}}},
    {"eyelash_color", {".Eyelash_Color", {"head_Material"}}},
    {"eye_color", {".Eye_Color", {"eye_color_L", "eye_color_R"}}},
    {"eyebrow_color", {".Eyebrow_Color", {"head_Material"}}},
};

/// The first `wanted` numbers of a list, to seven decimals; none when one of them is no number.
std::vector<float> LeadingNumbers(std::string_view text, size_t wanted)
{
    std::vector<float> numbers;
    // Parts after the wanted count are never parsed: with two wanted, "1,2,x" still gives 1 and 2,
    // while "1,x" gives none.
    for (const std::string& part : Strings::Split(text, ',')) {
        if (numbers.size() == wanted)
            break;
        const auto number = TryParseFloat(part);
        if (!number)
            return {};
        numbers.push_back(TryParseFloat(Plix::BlendNode::FloatToString(*number)).value_or(*number));
    }
    return numbers;
}

std::string NameOf(const Handle<Texture>& texture)
{
    return texture ? texture->Name() : "none";
}

} // namespace

std::string MaterialCustomItem::ToString() const
{
    return fmt::format("{}.{}.{}:{}={} [{},{}][{},{}]", MatName, Target, Parameter, Type, Value, NameOf(AppliedTex),
                       NameOf(AppliedTex2), NameOf(UndoTex), NameOf(UndoTex2));
}

void MaterialCustomizer::AddItem(MaterialCustomItem item)
{
    // A percentage becomes a whole number from 0 to 255, cut and not rounded: "50" gives 127.5,
    // stored as 127. Type, parameter and value change together, so that readers of the item meet
    // only the "opacity" form. Text that is no number counts as 0.
    if (item.Type == "Float" && item.Parameter == "opacity_percent") {
        item.IntValue = std::clamp(Truncate(StringToFloat(item.Value) * 255 / 100), 0, 255);
        item.Type = "Int";
        item.Parameter = "opacity";
        item.Value = std::to_string(item.IntValue);
    }
    _items.push_back(New<MaterialCustomItem>(std::move(item)));
}

bool MaterialCustomizer::IsColorType(std::string_view jsonType)
{
    return ColorTypes.contains(jsonType);
}

MaterialCustomizer& MaterialCustomizer::AddColor(std::string_view jsonType, Color color)
{
    const auto type = ColorTypes.find(jsonType);
    if (type == ColorTypes.end())
        throw ArgumentError("{} is not a valid color type", jsonType);
    // The text carries no alpha; only ColorValue keeps it.
    const std::string value = fmt::format("{:.7G},{:.7G},{:.7G}", color.R, color.G, color.B);
    for (const std::string& material : type->second.Materials)
        AddItem({.Operation = "Color",
                 .MatName = material,
                 .Target = type->second.Node,
                 .Parameter = "color",
                 .Value = value,
                 .ColorValue = color});
    return *this;
}

Ptr<MaterialCustomizer> MaterialCustomizer::Clone() const
{
    auto clone = New<MaterialCustomizer>(*this);
    // The copy constructor brings the undo records along, but they tell what the original
    // replaced, so the clone must start without them.
    clone->UndoItems.clear();
    return clone;
}

std::string MaterialCustomizer::ToString() const
{
    std::vector<std::string> lines;
    // The count is read before the line is added, so numbering starts at 0.
    for (const auto& item : _items)
        lines.push_back(fmt::format("{}:{}", lines.size(), item->ToString()));
    return AssetId + "\n" + Strings::Join("\n", lines);
}

float MaterialCustomizer::StringToFloat(std::string_view text, float fallback)
{
    return TryParseFloat(text).value_or(fallback);
}

int MaterialCustomizer::StringToInt(std::string_view text, int fallback)
{
    return TryParseGroupedInt(text).value_or(fallback);
}

Color MaterialCustomizer::StringToColor(std::string_view text)
{
    const auto numbers = LeadingNumbers(text, 4);
    // Alpha is 1 when only three numbers are given. An unreadable fourth one empties the whole
    // list, so "1,0,0,x" is white, not red.
    return numbers.size() < 3 ? Color::White
                              : Color{numbers[0], numbers[1], numbers[2], numbers.size() > 3 ? numbers[3] : 1};
}

Vector2 MaterialCustomizer::StringToVector2(std::string_view text)
{
    const auto numbers = LeadingNumbers(text, 2);
    return numbers.size() < 2 ? Vector2::Zero : Vector2{numbers[0], numbers[1]};
}

int MaterialCustomizer::HashString(std::string_view text)
{
    // Wraps around as 32-bit signed arithmetic does, with shifts that keep the sign.
    const auto shifted = [](uint32_t hash, int bits) { return uint32_t(int32_t(hash) >> bits); };
    uint32_t hash = 0;
    for (char16_t unit : Strings::ToUtf16(text)) {
        // Multiplying by 1025 equals adding the hash shifted left by ten bits. Unsigned arithmetic
        // makes the overflow well defined.
        hash = (hash + unit) * 1025u;
        hash ^= shifted(hash, 6);
    }
    hash *= 9u;
    hash ^= shifted(hash, 11);
    return int32_t(hash * 32769u);
}

MaterialCustomizer::TargetPath MaterialCustomizer::SplitTargetString(std::string_view path)
{
    const auto parts = Strings::Split(path, '.');
    if (parts.size() == 1)
        return {parts[0], "", ""};
    if (parts.size() == 2)
        return {parts[0], parts[1], "filename"};
    // The first part is the material, the last the parameter, and all between stay joined:
    // "head.A.B.color" gives "head", "A.B" and "color".
    return {parts.front(), Strings::Join(".", {parts.begin() + 1, parts.end() - 1}), parts.back()};
}

} // namespace Vessa::Vorn
