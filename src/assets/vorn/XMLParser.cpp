/*
 * Turns a document into a tree of nodes first and then walks the tree, calling StartElement,
 * ElementText and EndElement on the way. Malformed input therefore raises no element callbacks at
 * all. The tree is kept, so that it can be written out as text afterwards.
 */
#include "assets/vorn/XMLParser.h"

#include "runtime/formats/Xml.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {
namespace {

Ptr<XmlNode> ToNode(const XmlElement& element)
{
    auto node = New<XmlNode>(element.Name);
    // Text of nothing but white space becomes empty here, and Report then skips its callback.
    node->ElementText = Strings::Trim(element.Text);
    for (const auto& [name, value] : element.Attributes)
        node->Attributes.Add(name, value);
    for (const XmlElement& child : element.Children)
        node->AddChild(ToNode(child));
    return node;
}

std::string Markup(const XmlNode& node, int depth)
{
    const std::string indent(2 * depth, ' ');
    std::string text = indent + "<" + node.ElementName;
    for (const auto& [name, value] : node.Attributes)
        text += fmt::format(" {}=\"{}\"", name, value);
    text += ">\n";
    for (const auto& child : node.Children())
        text += Markup(*child, depth + 1);
    return text + indent + "</" + node.ElementName + ">\n";
}

} // namespace

bool XMLParser::Parse(std::string_view document)
{
    _error.clear();
    _depth = 0;
    try {
        // Assigned only once the whole document is converted, so malformed input leaves the tree
        // of an earlier parse.
        _root = ToNode(XmlElement::Parse(document));
        Report(*_root);
    } catch (const std::exception& error) {
        // Exceptions thrown by the callbacks end up here too.
        _error = fmt::format("Exception in xml parser:{}:Exception:{}:{}", TypeName(typeid(*this)), FullText(error),
                             error.what());
    }
    // Runs after a failure as well, and outside the try block.
    EndParse();
    return _error.empty();
}

void XMLParser::Report(const XmlNode& node)
{
    // The root is reported at depth 1 and its children at depth 2.
    ++_depth;
    StartElement(node.ElementName, node.Attributes);
    if (!node.ElementText.empty())
        ElementText(node.ElementText);
    for (const auto& child : node.Children())
        Report(*child);
    EndElement(node.ElementName);
    --_depth;
}

std::string XMLParser::SerializeToString() const
{
    return _root ? Markup(*_root, 0) : "";
}

void XMLParser::Dump(const XmlNode& node, int depth, std::vector<std::string>& lines)
{
    // At depth 2, a node "n" with a=b gives "--<n a=b >".
    std::string line = std::string(depth, '-') + "<" + node.ElementName + " ";
    for (const auto& [name, value] : node.Attributes)
        line += name + "=" + value + " ";
    lines.push_back(line + ">\n");
    for (const auto& child : node.Children())
        Dump(*child, depth + 1, lines);
}

} // namespace Vessa::Vorn
