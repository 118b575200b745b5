#pragma once

#include "engine/templates/TemplateNode.h"
#include "kits/widgets/Widget.h"

// Each of these takes the attributes that it knows from a template's element. docs/screens.md lists them.
namespace Ui {

std::optional<float> TakeNumber(TemplateNode& node, std::string_view name);
std::optional<bool> TakeFlag(TemplateNode& node, std::string_view name);
std::optional<Color> TakeColor(TemplateNode& node, std::string_view name);
/// "left", "top" and "start" are the same, as are their opposites.
std::optional<Align> TakeAlign(TemplateNode& node, std::string_view name);
/// One number for both, or two parted by a blank or an x.
std::optional<Vector2> TakePair(TemplateNode& node, std::string_view name);

template <DescribedEnum E> std::optional<E> TakeEnum(TemplateNode& node, std::string_view name)
{
    const auto text = node.Take(name);
    return text ? std::optional(ParseEnum<E>(*text, LetterCase::Any)) : std::nullopt;
}

/// Size, padding, anchors and pivot.
void ReadPlacement(TemplateNode& node, RectTransform& area);
/// Colours, depth and state; with `shaped`, also corners, border and shadow, and a colour fills the shape.
void ReadLook(TemplateNode& node, Widget& widget, bool shaped);
/// What any element can be made to do: block touches, clip, enter, spin and pulse.
void ReadBehaviour(TemplateNode& node, SceneObject& object);

} // namespace Ui
