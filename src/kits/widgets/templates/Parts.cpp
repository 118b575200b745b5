/*
 * Swaps elements for XML trees loaded from disk. Expand walks from the top down: FindPart gives
 * the parsed file, Apply merges a copy of it with the element in use, and the result is looked up
 * again before its children are. Apply fills in the parameters before it adds the attributes and
 * children of the use, so those are not searched for the part's own {name}. Parsed files stay in
 * one static map for the whole run.
 */
#include "kits/widgets/templates/Parts.h"

#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr int DeepestNesting = 16;

/// Null when there is no part of that name.
const TemplateNode* FindPart(const std::string& name)
{
    // Misses are remembered too, as an empty optional, so a name is looked for on disk once.
    // Pointers into a std::map stay valid while more parts are added.
    static std::map<std::string, std::optional<TemplateNode>> parts;
    if (TemplateBuilder::IsElement(name))
        return nullptr;
    const auto [part, isNew] = parts.try_emplace(name);
    if (const std::string file = "ui/parts/" + name + ".xml"; isNew && Resources::FileExists(file))
        part->second = TemplateNode::Parse(AsText(Resources::ReadFile(file)), file);
    return part->second ? &*part->second : nullptr;
}

void FillParameters(TemplateNode& node, const std::vector<TemplateNode::Attribute>& parameters)
{
    for (TemplateNode::Attribute& attribute : node.Attributes) {
        for (const auto& [name, value] : parameters)
            attribute.Value = Strings::Replace(attribute.Value, "{" + name + "}", value);
    }
    for (TemplateNode& child : node.Children)
        FillParameters(child, parameters);
    // A child without an if stays, because an empty optional differs from "". Values are filled in
    // before this test, so if="{icon}" drops the child when the parameter icon is empty.
    for (TemplateNode& child : std::exchange(node.Children, {})) {
        if (child.Take("if") != "")
            node.Children.push_back(std::move(child));
    }
}

TemplateNode* TakeMain(TemplateNode& node)
{
    if (node.Take("main"))
        return &node;
    for (TemplateNode& child : node.Children) {
        if (TemplateNode* main = TakeMain(child))
            return main;
    }
    return nullptr;
}

/// Takes from `content` what finds a slot.
void FillSlots(TemplateNode& node, std::vector<TemplateNode>& content)
{
    for (TemplateNode& child : std::exchange(node.Children, {})) {
        if (child.Name != "Slot") {
            FillSlots(child, content);
            node.Children.push_back(std::move(child));
            continue;
        }
        const std::optional<std::string> name = child.Take("name");
        // What fits leaves the content, so a second slot of the same name gets nothing. The slot
        // itself is not kept: its children take its place in the order.
        for (TemplateNode& given : std::exchange(content, {})) {
            const bool fits = name ? given.Find("slot") && *given.Find("slot") == *name : !given.Find("slot");
            if (fits)
                given.Take("slot");
            (fits ? node.Children : content).push_back(std::move(given));
        }
    }
}

TemplateNode Apply(TemplateNode part, TemplateNode use)
{
    if (part.Name != "Part" || part.Children.size() != 1)
        part.Fail("A part is a <Part> around one element");
    // Taken rather than read, so that a parameter does not also end up as an attribute of the
    // styled element.
    for (TemplateNode::Attribute& parameter : part.Attributes)
        parameter.Value = use.Take(parameter.Name).value_or(parameter.Value);
    TemplateNode result = std::move(part.Children.front());
    FillParameters(result, part.Attributes);

    // What names the whole, or acts on it, goes to the outermost element.
    for (const char* name : {"id", "name", "class", "optional", "active", "layer", "depth"}) {
        if (const auto value = use.Take(name))
            result.Set(name, *value);
    }
    TemplateNode* main = TakeMain(result);
    TemplateNode& styled = main ? *main : result;
    // Styles add up instead of replacing each other: "Card" in the part and "Wide" in the use give
    // "Card Wide", and AddStyles lets the later name win.
    for (const auto& [name, value] : use.Attributes)
        styled.Set(name, name == "style" && styled.Find("style") ? *styled.Find("style") + " " + value : value);
    styled.File = use.File;
    styled.Line = use.Line;

    FillSlots(result, use.Children);
    for (TemplateNode& child : use.Children) {
        if (child.Find("slot"))
            child.Fail(fmt::format("<{}> has no slot \"{}\"", use.Name, *child.Find("slot")));
        result.Children.push_back(std::move(child));
    }
    if (!result.Find("id") && !result.Find("name"))
        result.Set("name", use.Name);
    return result;
}

void Expand(TemplateNode& node, int depth)
{
    // A loop, because the outermost element of a part may be a part as well. Each replacement
    // counts, here and on the way down, so a part that contains itself fails at the 17th.
    while (const TemplateNode* part = FindPart(node.Name)) {
        if (++depth > DeepestNesting)
            node.Fail("The parts use each other");
        node = Apply(*part, std::move(node));
    }
    for (TemplateNode& child : node.Children)
        Expand(child, depth);
}

} // namespace

void ExpandParts(TemplateNode& node)
{
    Expand(node, 0);
}

} // namespace Ui
