/*
 * Turns the text attributes of a template element into layout rules, a widget's look and extra
 * components on its object. The small parsers convert one value each, and an absent attribute
 * comes back from the Take functions as an empty optional, so that the reader picks the default.
 * ReadPlacement fills the rules in a fixed order, because anchors depend on the size and nudge
 * read before them. Builders that make a widget call it first, then ReadLook and ReadBehaviour.
 */
#include "kits/widgets/templates/Attributes.h"

#include "kits/widgets/Entrance.h"
#include "kits/widgets/HitArea.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/ScreenCover.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Tweeners.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Ui {
namespace {

// In this order side % 2 is the axis, 0 for x and 1 for y, and the sides from index 2 on are the
// far ones. ReadAnchors and the pivot in ReadPlacement count on it.
constexpr std::array SideNames{"left", "bottom", "right", "top"};
constexpr float PulseSeconds = 0.6f;

std::vector<std::string> Words(std::string_view text, std::string_view separators)
{
    return Strings::SplitAny(text, separators, Strings::Empty::Remove);
}

// The ending picks the kind: "2*" is Fill with 2, "50%" is Share with 0.5 and "120" is Fixed with
// 120. "fill" equals "1*".
Length ParseLength(std::string_view text)
{
    if (text == "auto")
        return {};
    if (text == "fill")
        return {Length::Kind::Fill, 1};
    if (text.ends_with('*'))
        return {Length::Kind::Fill, ParseFloat(text.substr(0, text.size() - 1))};
    if (text.ends_with('%'))
        return {Length::Kind::Share, ParseFloat(text.substr(0, text.size() - 1)) / 100};
    return {Length::Kind::Fixed, ParseFloat(text)};
}

/// One to four numbers, from the top and clockwise; a missing one is that of the opposite side.
Insets ParseInsets(std::string_view text)
{
    std::vector<float> numbers;
    for (const std::string& word : Words(text, " ,"))
        numbers.push_back(ParseFloat(word));
    if (numbers.empty() || numbers.size() > 4)
        throw FormatError("\"{}\" is not one to four numbers", text);
    // With "8 16" the third number copies the first and the fourth the second, giving 8 16 8 16.
    // The result below is then reversed, since Insets run left, bottom, right, top.
    while (numbers.size() < 4)
        numbers.push_back(numbers.at(numbers.size() < 2 ? 0 : numbers.size() - 2));
    return {numbers[3], numbers[2], numbers[1], numbers[0]};
}

/// By Side, whether words such as "top-left" name it.
std::array<bool, 4> ParseSides(std::string_view text)
{
    std::array<bool, 4> sides{};
    for (const std::string& word : Words(text, "- ")) {
        if (const auto side = std::ranges::find(SideNames, word); side != SideNames.end())
            sides.at(side - SideNames.begin()) = true;
        else if (word == "fill")
            sides.fill(true);
        else if (word != "center")
            throw FormatError("\"{}\" is no side", word);
    }
    return sides;
}

void ReadSize(TemplateNode& node, LayoutRules& rules)
{
    if (const auto size = node.Take("size")) {
        // One word serves both axes: "64" gives 64 by 64, "100x50" gives 100 by 50. A width or
        // height read below overrides it.
        const std::vector<std::string> words = Words(*size, " x,");
        rules.Size = {ParseLength(words.at(0)), ParseLength(words.back())};
    }
    for (const int axis : {0, 1}) {
        if (const auto length = node.Take(axis == 0 ? "width" : "height"))
            rules.Size.at(axis) = ParseLength(*length);
        rules.Least[axis] = TakeNumber(node, axis == 0 ? "minWidth" : "minHeight").value_or(0);
        rules.Most[axis] = TakeNumber(node, axis == 0 ? "maxWidth" : "maxHeight").value_or(Unbounded);
    }
    if (const auto ratio = TakeNumber(node, "aspect")) {
        // Going by the height needs a width left to the content and a height that is not;
        // otherwise the width leads. Both lengths must be final, so this follows the loop.
        rules.Aspect = rules.Size[0].Of == Length::Kind::Content && rules.Size[1].Of != Length::Kind::Content
                           ? AspectSource::ByHeight
                           : AspectSource::ByWidth;
        rules.AspectRatio = *ratio;
    }
    rules.AspectFitsRoom = TakeFlag(node, "aspectFitsRoom").value_or(false);
}

// Needs Size and Nudge to be read already: with an anchor, a Fill length pins both sides of its
// axis, and the nudge shifts each pinned side.
void ReadAnchors(TemplateNode& node, LayoutRules& rules)
{
    const auto anchor = node.Take("anchor");
    if (!anchor && node.Find("margin"))
        node.Fail("A margin needs an anchor; in a row or column use gap, padding or <Space>");
    const Insets margin = ParseInsets(node.Take("margin").value_or("0"));
    const std::array margins{margin.Left, margin.Bottom, margin.Right, margin.Top};
    const std::array<bool, 4> sides = ParseSides(anchor.value_or(""));
    rules.Floats = anchor.has_value();
    for (int side = 0; side < 4; ++side) {
        const auto distance = TakeNumber(node, SideNames.at(side));
        const bool far = side >= 2;
        // A distance counts by its presence, so left="0" pins that side too, and it replaces the
        // margin there. Far sides measure inwards from the parent's right or top edge:
        // anchor="right" margin="8" x="2" gives Relative 1 and Absolute 8 * -1 + 2 = -6.
        if (distance || sides.at(side) || (anchor && rules.Size.at(side % 2).Of == Length::Kind::Fill))
            rules.Anchors.at(side) = {.Relative = far ? 1.0f : 0.0f,
                                      .Absolute = distance.value_or(margins.at(side)) * (far ? -1.0f : 1.0f) +
                                                  rules.Nudge[side % 2],
                                      .ToParent = true};
    }
}

} // namespace

std::optional<float> TakeNumber(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    return text ? std::optional(Theme::SizeOf(*text)) : std::nullopt;
}

std::optional<bool> TakeFlag(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    return text ? std::optional(ParseBool(*text)) : std::nullopt;
}

std::optional<Color> TakeColor(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    return text ? std::optional(Theme::ColorOf(*text)) : std::nullopt;
}

std::optional<Align> TakeAlign(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    if (!text)
        return std::nullopt;
    // The side names must be in lower case; other words go to the enum parser, which ignores case.
    return *text == "left" || *text == "top"       ? Align::Start
           : *text == "right" || *text == "bottom" ? Align::End
                                                   : ParseEnum<Align>(*text, LetterCase::Any);
}

std::optional<Vector2> TakePair(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    if (!text)
        return std::nullopt;
    const std::vector<std::string> words = Words(*text, " x,");
    return Vector2{ParseFloat(words.at(0)), ParseFloat(words.back())};
}

void ReadPlacement(TemplateNode& node, RectTransform& area)
{
    LayoutRules& rules = area.EditRules();
    ReadSize(node, rules);
    rules.Nudge = {TakeNumber(node, "x").value_or(0), TakeNumber(node, "y").value_or(0)};
    ReadAnchors(node, rules);
    rules.Padding = ParseInsets(node.Take("padding").value_or("0"));

    rules.Across = TakeAlign(node, "self");
    // What the caller set beforehand is the default, which lets AddWidget choose it for each
    // element.
    rules.Stretches = TakeFlag(node, "stretch").value_or(rules.Stretches);
    rules.BeginsColumn = TakeFlag(node, "newColumn").value_or(false);
    if (const auto pivot = node.Take("pivot")) {
        const auto [left, bottom, right, top] = ParseSides(*pivot);
        // Left wins over right and bottom over top; an axis without a named side gets 0.5, so
        // "top" gives (0.5, 1).
        area.SetPivot({left ? 0 : right ? 1 : 0.5f, bottom ? 0 : top ? 1 : 0.5f});
    }
}

void ReadLook(TemplateNode& node, Widget& widget, bool shaped)
{
    Look& look = widget.EditLook();
    const auto color = TakeColor(node, "color");
    // With a colour of alpha 0.5 and alpha="0.8", an unshaped widget gets 0.4, while a shaped one
    // gets 0.8 here and 0.5 as the opacity of its shape.
    widget.SetColor(color.value_or(Color::White)
                        .WithAlpha(TakeNumber(node, "alpha").value_or(1) * (color && !shaped ? color->A : 1)));
    look.BottomColor = TakeColor(node, "bottomColor");
    look.OnColor = TakeColor(node, "onColor");
    look.DisabledColor = TakeColor(node, "disabledColor");
    look.Shows = TakeEnum<Look::When>(node, "when").value_or(Look::When::Always);
    if (const auto on = TakeFlag(node, "on"))
        widget.SetOn(*on);

    const Handle<Transform> parent = widget.GetTransform()->Parent();
    const Handle<Widget> outer = parent ? parent->GetComponentInParent<Widget>() : Handle<Widget>();
    // Without a depth of its own a widget copies that of the nearest widget above it, or 0 if
    // there is none, so the outer one must have its depth by now.
    widget.SetDepth(node.Find("depth") ? ParseInt(*node.Take("depth")) : outer ? outer->Depth() : 0);
    if (!shaped)
        return;

    // A widget's alpha fades its children too, so a see-through surface keeps its alpha in its shape.
    look.Shape = {.Filled = color.has_value(),
                  .Opacity = color ? color->A : 1,
                  .Radius = TakeNumber(node, "radius").value_or(0),
                  .Border = TakeNumber(node, "border").value_or(0),
                  .BorderColor = TakeColor(node, "borderColor").value_or(Color::White),
                  .Shadow = TakeFlag(node, "shadow").value_or(false)};
    look.OnBorderColor = TakeColor(node, "onBorderColor");
}

void ReadBehaviour(TemplateNode& node, SceneObject& object)
{
    if (TakeFlag(node, "blocks").value_or(false))
        HitArea::AddTo(&object);
    if (TakeFlag(node, "covers").value_or(false))
        object.AddComponent<ScreenCover>();
    if (TakeFlag(node, "clip").value_or(false)) {
        const Handle<Panel> panel = object.GetOrAddComponent<Panel>();
        panel->SetClips(true);
        // BuildPanel and BuildScrolling may have added this panel and set its depth before; a
        // panel with its own depth does not draw in turn.
        panel->DrawsInTurn = !panel->HasOwnDepth();
    }
    if (const auto entrance = TakeEnum<Entrance::Kind>(node, "enter"); entrance && entrance != Entrance::Kind::None)
        object.AddComponent<Entrance>()->Style = *entrance;
    if (const auto degrees = TakeNumber(node, "spin")) {
        TweenRotation& turn = *object.AddComponent<TweenRotation>();
        // The number is a speed whose sign is the direction: -90 turns to -360 in a Duration of
        // -360 / -90 = 4.
        turn.To.Z = std::copysign(360.0f, *degrees);
        turn.Duration = turn.To.Z / *degrees;
        turn.Style = Tweener::Repeat::Loop;
    }
    if (const auto scale = TakeNumber(node, "pulse")) {
        TweenScale& pulse = *object.AddComponent<TweenScale>();
        pulse.To = Vector3::One * *scale;
        pulse.Duration = PulseSeconds;
        pulse.Easing = Ease::InOutSine;
        pulse.Style = Tweener::Repeat::PingPong;
    }
}

} // namespace Ui
