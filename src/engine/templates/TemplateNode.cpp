/*
 * Reads XML into a tree of nodes that remember their file and line, so that errors can name the
 * place. Parse and Load make the tree. Builders then use up its attributes with Take, which leaves
 * the unknown ones behind. Guard runs an action and turns its exceptions into errors at the node.
 */
#include "engine/templates/TemplateNode.h"

#include "engine/resources/Resources.h"
#include "runtime/formats/Xml.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace {

// Moves the strings out of the element, which is not to be read afterwards.
TemplateNode FromElement(XmlElement& element, const std::string& file)
{
    TemplateNode node{
        .Name = std::move(element.Name), .Text = Strings::Trim(element.Text), .File = file, .Line = element.Line};
    for (auto& [name, value] : element.Attributes)
        node.Attributes.push_back({std::move(name), std::move(value)});
    for (XmlElement& child : element.Children)
        node.Children.push_back(FromElement(child, file));
    return node;
}

}

TemplateNode TemplateNode::Parse(std::string_view xml, const std::string& file)
{
    XmlElement root = XmlElement::Parse(xml, file);
    return FromElement(root, file);
}

TemplateNode TemplateNode::Load(AssetSource& source, std::string_view name)
{
    const std::string file = fmt::format("{}.xml", name);
    // The given source comes first, so its file hides a built-in one of the same name.
    for (AssetSource* place : {&source, &Resources::Source()})
        if (const auto xml = place->LoadText(file))
            return Parse(*xml, file);
    throw FileError("{} is missing", file);
}

// The pointer holds only until the attributes change.
const std::string* TemplateNode::Find(std::string_view attribute) const
{
    const auto found = std::ranges::find(Attributes, attribute, &Attribute::Name);
    return found == Attributes.end() ? nullptr : &found->Value;
}

void TemplateNode::Set(std::string_view attribute, std::string value)
{
    const auto found = std::ranges::find(Attributes, attribute, &Attribute::Name);
    if (found == Attributes.end())
        Attributes.push_back({std::string(attribute), std::move(value)});
    else
        found->Value = std::move(value);
}

std::optional<std::string> TemplateNode::Take(std::string_view attribute)
{
    const auto found = std::ranges::find(Attributes, attribute, &Attribute::Name);
    if (found == Attributes.end())
        return std::nullopt;
    // Moved out before the erase, which destroys the attribute.
    std::string value = std::move(found->Value);
    Attributes.erase(found);
    return value;
}

std::string TemplateNode::TakeRequired(std::string_view attribute)
{
    if (auto value = Take(attribute))
        return *value;
    // Fail always throws, so no return is needed here.
    Fail(fmt::format("<{}> needs the attribute \"{}\"", Name, attribute));
}

std::string TemplateNode::Place() const
{
    return fmt::format("{}:{}", File, Line);
}

void TemplateNode::Fail(std::string_view problem) const
{
    throw TemplateError("{}: {}", Place(), problem);
}

void TemplateNode::Guard(const std::function<void()>& action) const
{
    std::string problem;
    try {
        return action();
    } catch (const TemplateError&) {
        // This error already names a place. Passing it on keeps that of the innermost node, such
        // as "Menu.xml:12", when guards are nested.
        throw;
    } catch (const std::exception& error) {
        problem = error.what();
    }
    Fail(problem);
}
