#pragma once

#include "assets/vorn/XmlNode.h"

struct XmlElement;

namespace Vessa::Vorn {

/// Reads a document into a tree of nodes, and reports each element to a derived class on the way.
class XMLParser {
public:
    virtual ~XMLParser() = default;

    /// Never throws: a malformed document answers false, reports no element and sets `ErrorStr`.
    bool Parse(std::string_view document);

    const Ptr<XmlNode>& XmlRoot() const { return _root; }
    void RemoveXmlRoot() { _root = nullptr; }
    const std::string& ErrorStr() const { return _error; }
    /// The tree as indented markup, without the texts.
    std::string SerializeToString() const;
    static void Dump(const XmlNode& node, int depth, std::vector<std::string>& lines);

protected:
    bool IsParsingRootElement() const { return _depth == 1; }
    virtual void StartElement(const std::string& /*name*/, const XmlNode::AttributeMap& /*attributes*/) {}
    virtual void ElementText(const std::string& /*text*/) {}
    virtual void EndElement(const std::string& /*name*/) {}
    virtual void EndParse() {}

private:
    void Report(const XmlNode& node);

    Ptr<XmlNode> _root;
    std::string _error;
    int _depth = 0;
};

} // namespace Vessa::Vorn
