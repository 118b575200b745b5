/*
 * Converts between XML text and a tree of XmlElement values, with pugixml doing the parsing and
 * the printing. Parse loads a temporary document, and TreeReader copies it into elements that own
 * their strings and know their line. Serialize builds such a document again from the tree. The
 * finders return pointers into the tree, which hold only while the Children vectors they point
 * into stay unchanged.
 */
#include "runtime/formats/Xml.h"

#include "runtime/Collections.h"
#include "runtime/io/File.h"

#include <pugixml.hpp>
#include <sstream>

namespace {

/// Deeper documents would overflow the stack.
constexpr int DeepestNesting = 256;

class TreeReader {
public:
    // Both views are kept, not copied, so the text and the source name must outlive the reader.
    TreeReader(std::string_view text, std::string_view sourceName) : _text(text), _sourceName(sourceName) {}

    XmlElement Read(pugi::xml_node node, int depth)
    {
        // The line is taken before the children are read, because LineAt only counts forward.
        XmlElement element{.Name = node.name(), .Line = LineAt(node.offset_debug())};
        // The root has depth 0, so a depth of 256 still passes and 257 fails.
        if (depth > DeepestNesting)
            Fail(node.offset_debug(), "The elements are nested too deeply");
        for (const pugi::xml_attribute attribute : node.attributes())
            element.Attributes.push_back({attribute.name(), attribute.value()});
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element)
                element.Children.push_back(Read(child, depth + 1));
            else
                element.Text += child.value();
        }
        return element;
    }

    [[noreturn]] void Fail(ptrdiff_t offset, std::string_view reason)
    {
        throw FormatError("{}:{}: {}", _sourceName, LineAt(offset), reason);
    }

private:
    /// Offsets come in ascending order.
    int LineAt(ptrdiff_t offset)
    {
        for (; _counted < std::min(offset, std::ssize(_text)); ++_counted)
            _line += _text[_counted] == '\n';
        return _line;
    }

    std::string_view _text;
    std::string_view _sourceName;
    ptrdiff_t _counted = 0;
    int _line = 1;
};

void AppendTo(pugi::xml_node parent, const XmlElement& element)
{
    pugi::xml_node node = parent.append_child(element.Name.c_str());
    for (const auto& attribute : element.Attributes)
        node.append_attribute(attribute.Name.c_str()) = attribute.Value.c_str();
    // The text is added before the children, so it comes first in the output wherever its pieces
    // stood when read. Empty text adds no node.
    if (!element.Text.empty())
        node.text() = element.Text.c_str();
    for (const XmlElement& child : element.Children)
        AppendTo(node, child);
}

}

XmlElement XmlElement::Parse(std::string_view text, std::string_view sourceName)
{
    TreeReader reader(text, sourceName);
    pugi::xml_document document;
    // A failed load reports the parser's offset as a line. The reader hasn't counted anything yet,
    // so any offset is still ahead of it.
    if (const auto result = document.load_buffer(text.data(), text.size()); !result)
        reader.Fail(result.offset, result.description());
    return reader.Read(document.document_element(), 0);
}

XmlElement XmlElement::Load(const std::string& path)
{
    // The path doubles as the source name, so errors read like "path:line: reason".
    return Parse(File::ReadAllText(path), path);
}

std::string XmlElement::Serialize() const
{
    pugi::xml_document document;
    AppendTo(document, *this);
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

OptionalText XmlElement::FindAttribute(std::string_view name) const
{
    return HasAttribute(name) ? OptionalText(RequiredAttribute(name)) : std::nullopt;
}

bool XmlElement::HasAttribute(std::string_view name) const
{
    return std::ranges::find(Attributes, name, &Attribute::Name) != Attributes.end();
}

std::string XmlElement::AttributeOr(std::string_view name, std::string_view fallback) const
{
    return FindAttribute(name).Or(std::string(fallback));
}

const std::string& XmlElement::RequiredAttribute(std::string_view name) const
{
    // Names are compared exactly, case included, and the first match counts.
    const auto found = std::ranges::find(Attributes, name, &Attribute::Name);
    if (found == Attributes.end())
        throw KeyError("<{}> on line {} lacks the attribute \"{}\"", Name, Line, name);
    return found->Value;
}

XmlElement& XmlElement::SetAttribute(std::string_view name, std::string value)
{
    // An existing attribute keeps its position and a new one goes to the end. Returning the
    // element lets calls be chained.
    if (const auto found = std::ranges::find(Attributes, name, &Attribute::Name); found != Attributes.end())
        found->Value = std::move(value);
    else
        Attributes.push_back({std::string(name), std::move(value)});
    return *this;
}

const XmlElement* XmlElement::Child(std::string_view name) const
{
    return FirstOrDefault(ChildrenNamed(name));
}

// Looks at direct children only, in document order.
std::vector<const XmlElement*> XmlElement::ChildrenNamed(std::string_view name) const
{
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : Children) {
        if (child.Name == name)
            found.push_back(&child);
    }
    return found;
}

std::vector<const XmlElement*> XmlElement::Descendants(std::string_view name) const
{
    std::vector<const XmlElement*> found;
    for (const XmlElement& child : Children) {
        if (child.Name == name)
            found.push_back(&child);
        // A match is added before its own descendants, so the result is in document order. The
        // search goes on inside matches, and the starting element itself is never included.
        Append(found, child.Descendants(name));
    }
    return found;
}

XmlElement& XmlElement::AddChild(std::string name, std::string text)
{
    // The reference may dangle after the next AddChild on the same element, since the vector can
    // move its children.
    return Children.emplace_back(XmlElement{.Name = std::move(name), .Text = std::move(text)});
}
