/*
 * Rewrites a template tree so that its widget elements carry their full attributes and inner
 * children. Style goes down the tree: it adds theme styles to a node, moves the inheritable
 * attributes out into a map, adds the inner children and then treats those like written ones. The
 * map is passed by value, so what a node sets reaches its descendants but not its siblings. Styles
 * and inherited values go through SetDefault, so the order of the calls is the order of
 * precedence: what is there first wins.
 */
#include "kits/widgets/templates/Styles.h"

#include "kits/widgets/Theme.h"
#include "kits/widgets/templates/Elements.h"
#include "runtime/Numbers.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <array>

namespace Ui {
namespace {

using Inherited = std::map<std::string, std::string>;

constexpr std::array InheritedNames{"textColor", "textOnColor", "textDisabledColor", "textSize",
                                    "textLines", "textAlign",   "iconColor",         "iconSize"};
/// What says where a scroll view lies and what is behind it, and so goes to its viewport.
constexpr std::array ViewportNames{"size",      "width",  "height",      "minWidth", "minHeight", "maxWidth",
                                   "maxHeight", "anchor", "margin",      "left",     "right",     "top",
                                   "bottom",    "x",      "y",           "self",     "color",     "bottomColor",
                                   "radius",    "border", "borderColor", "shadow"};
constexpr float IconToText = 1.3f;

void SetDefault(TemplateNode& node, std::string_view name, const std::string& value)
{
    if (!node.Find(name))
        node.Set(name, value);
}

// Runs from the last name to the first, since the first value set stays. For "A B" the order is B,
// then the styles B builds on, then A, so even a base of B beats A. Attributes written on the
// element are there already and beat them all.
void AddStyles(TemplateNode& node, const std::string& names)
{
    std::vector<std::string> styles = Strings::Split(names, ' ', Strings::Empty::Remove);
    std::ranges::reverse(styles);
    for (const std::string& name : styles) {
        const XmlElement* style = Theme::Get().FindStyle(name);
        if (!style)
            node.Fail(fmt::format("Unknown style \"{}\"", name));
        for (const auto& [attribute, value] : style->Attributes) {
            if (attribute != "name" && attribute != "style")
                SetDefault(node, attribute, value);
        }
        AddStyles(node, style->AttributeOr("style"));
    }
}

TemplateNode NewChild(const TemplateNode& parent, std::string element)
{
    return {.Name = std::move(element), .File = parent.File, .Line = parent.Line};
}

/// Turns text="" and textId="" into a first child, and icon="" and iconId="" likewise.
void AddShorthandChild(TemplateNode& node, const std::string& attribute, const char* element,
                       const char* childAttribute)
{
    // Either attribute is enough: with textId="title" alone the child gets an empty text and the
    // id "title".
    const auto value = node.Take(attribute);
    const auto id = node.Take(attribute + "Id");
    if (!value && !id)
        return;
    TemplateNode child = NewChild(node, element);
    child.Set(childAttribute, value.value_or(""));
    if (id)
        child.Set("id", *id);
    node.Children.insert(node.Children.begin(), std::move(child));
}

/// A child whose attributes are taken from its parent: pairs of the parent's name and the child's.
TemplateNode& AddInnerChild(TemplateNode& node, const char* element, const char* name,
                            std::initializer_list<std::pair<const char*, const char*>> moved)
{
    TemplateNode child = NewChild(node, element);
    child.Set("name", name);
    for (const auto& [from, to] : moved) {
        if (const auto value = node.Take(from))
            child.Set(to, *value);
    }
    // The reference holds until the next insertion into the parent's children, so a caller must
    // finish one child before it adds another.
    return *node.Children.insert(node.Children.begin(), std::move(child));
}

void AddBarChildren(TemplateNode& node)
{
    if (node.Name == "Slider") {
        TemplateNode& thumb = AddInnerChild(node, "Box", "Thumb", {});
        thumb.Set("style", "SliderThumb");
        thumb.Set("anchor", "center");
    }
    // Inserted at the front after the thumb, so the fill comes before the thumb among the
    // children.
    TemplateNode& fill =
        AddInnerChild(node, "Sprite", "Fill", {{"fillColor", "color"}, {"fillId", "id"}, {"fillMethod", "fillMethod"}});
    fill.Set("anchor", "fill");
    fill.Set("radius", node.Find("radius") ? *node.Find("radius") : "0");
}

void AddInputChildren(TemplateNode& node)
{
    const bool multiline = node.Find("multiline") && *node.Find("multiline") == "true";
    // The text goes in first and the placeholder then in front of it, so the children end up as
    // Placeholder, Text.
    for (const bool placeholder : {false, true}) {
        TemplateNode& label = placeholder ? AddInnerChild(node, "Label", "Placeholder", {{"placeholder", "text"}})
                                          : AddInnerChild(node, "Label", "Text", {{"textId", "id"}});
        label.Set("width", "fill");
        label.Set("height", "fill");
        label.Set("lines", multiline ? "0" : "1");
        label.Set("valign", multiline ? "top" : "center");
        label.Set(placeholder ? "color" : "overflow", placeholder ? "mute" : "scroll");
        label.Set("markup", "false");
    }
}

// Wraps the node in a new Box and puts that Box where the node was. The attributes of the outside
// move to the Box, and the node then fills it. Whoever holds the reference sees the viewport
// afterwards, with the scrolling element as its first child.
void AddViewport(TemplateNode& node)
{
    const bool horizontal = node.Find("direction") && *node.Find("direction") == "horizontal";
    TemplateNode viewport = NewChild(node, "Box");
    viewport.Set("name", "Viewport");
    for (const char* name : ViewportNames) {
        if (const auto value = node.Take(name))
            viewport.Set(name, *value);
    }
    // A size or an anchor already says how the viewport lies, so the defaults for width and height
    // apply only without them. A horizontal ScrollView is as high as its content.
    if (!viewport.Find("size") && !viewport.Find("anchor")) {
        SetDefault(viewport, "width", "fill");
        SetDefault(viewport, "height", horizontal && node.Name == "ScrollView" ? "auto" : "fill");
    }
    const bool hasBar = node.Take("bar").value_or("true") == "true";
    // Must follow the loop above, which would otherwise carry this size off to the viewport.
    node.Set("size", "fill");
    viewport.Children.push_back(std::move(node));
    if (hasBar) {
        TemplateNode bar = NewChild(viewport, "ScrollIndicator");
        // Style has passed this level by now and will not visit the bar, so its styles are added
        // by hand. The theme must have a style of this name, or AddStyles fails.
        AddStyles(bar, bar.Name);
        bar.Set("anchor", horizontal ? "bottom" : "right");
        bar.Set("margin", horizontal ? "0 12" : "12 0");
        bar.Set("size", horizontal ? "fill 4" : "4 fill");
        viewport.Children.push_back(std::move(bar));
    }
    node = std::move(viewport);
}

void Inherit(TemplateNode& node, const Inherited& inherited, const char* from, const char* to)
{
    if (const auto value = inherited.find(from); value != inherited.end())
        SetDefault(node, to, value->second);
}

void InheritText(TemplateNode& node, const Inherited& inherited, const std::string& parentAlign)
{
    // Asked before any colour is inherited: a label with a colour of its own does not take the
    // textOnColor from above, while one without gets both.
    if (!node.Find("color"))
        Inherit(node, inherited, "textOnColor", "onColor");
    Inherit(node, inherited, "textDisabledColor", "disabledColor");
    if (node.Name == "Label") {
        Inherit(node, inherited, "textSize", "size");
        Inherit(node, inherited, "textLines", "lines");
        Inherit(node, inherited, "textAlign", "align");
        SetDefault(node, "align", node.Find("anchor") ? "center" : parentAlign);
    } else {
        // Comes before textColor below, which then only fills the gap when no iconColor was handed
        // down.
        Inherit(node, inherited, "iconColor", "color");
        Inherit(node, inherited, "iconSize", "size");
        // Without a size of its own an icon follows the text around it, rounded to an even number:
        // a text size of 18 gives 18 * 1.3 / 2 = 11.7, rounded to 12, so 24. The at() relies on
        // the textSize that ApplyStyles puts in at the root.
        SetDefault(node, "size",
                   std::to_string(2 * RoundAway(Theme::SizeOf(inherited.at("textSize")) * IconToText / 2)));
    }
    Inherit(node, inherited, "textColor", "color");
}

/// How the labels directly in this element align their text.
std::string TextAlignIn(const TemplateNode& node)
{
    const std::string layout = LayoutOf(node);
    // A row aligns its labels to the left, a column passes on its own align if it has one, and
    // everything else centres.
    return layout == "row" ? "left" : layout == "column" && node.Find("align") ? *node.Find("align") : "center";
}

// Elements that are no widgets are left as they are, but still hand the inherited values on to
// their children.
void Style(TemplateNode& node, Inherited inherited, const std::string& parentAlign)
{
    const std::optional<ElementKind> kind = WidgetElement::KindOf(node.Name);
    if (kind) {
        // The style named like the element stands first in the list and so ranks lowest, below the
        // names in style="".
        AddStyles(node, (Theme::Get().FindStyle(node.Name) ? node.Name + " " : "") + node.Take("style").value_or(""));
        // A surface with a text colour of its own starts afresh.
        if (node.Find("textColor"))
            inherited.erase("iconColor");
        // Has to follow the erase above: an iconColor on this same node is then put back in.
        // Taking the attributes removes them from the node, so they remain only in the map.
        for (const char* name : InheritedNames) {
            if (const auto value = node.Take(name))
                inherited[name] = *value;
        }
        if (node.Name == "Label" || node.Name == "Icon")
            node.Guard([&] { InheritText(node, inherited, parentAlign); });
    }
    // Follows AddStyles, so a style may supply the text or icon as well. The icon is inserted
    // after the text but at the front, and so stands before it.
    if (kind == ElementKind::Container || kind == ElementKind::Bar) {
        AddShorthandChild(node, "text", "Label", "text");
        AddShorthandChild(node, "icon", "Icon", "sprite");
    }
    // The inner children are added before the loop below, which gives them their styles and
    // inherited values.
    if (kind == ElementKind::Bar)
        AddBarChildren(node);
    else if (kind == ElementKind::TextField)
        AddInputChildren(node);

    const std::string align = TextAlignIn(node);
    for (TemplateNode& child : node.Children)
        Style(child, inherited, align);
    // Last, because node is the viewport from here on: its children, kind and layout had to be
    // read before.
    if (kind == ElementKind::Scrolling)
        AddViewport(node);
}

} // namespace

void ApplyStyles(TemplateNode& root)
{
    // These two are the values at the top of the tree; textSize must be among them for the size of
    // icons.
    Style(root, {{"textColor", "ink"}, {"textSize", "body"}}, "center");
}

} // namespace Ui
