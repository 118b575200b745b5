#pragma once

#include "runtime/OptionalText.h"

#include <string>
#include <vector>

/// An element of an XML document with everything below it. Comments and declarations are dropped.
struct XmlElement {
    struct Attribute {
        std::string Name;
        std::string Value;
    };

    std::string Name;
    std::vector<Attribute> Attributes;
    std::vector<XmlElement> Children;
    /// The text directly inside the element.
    std::string Text;
    /// Where the element starts, from 1; 0 for one that was not parsed.
    int Line = 0;

    /// The root element. Throws FormatError, naming `sourceName` and the line.
    static XmlElement Parse(std::string_view text, std::string_view sourceName = "XML");
    static XmlElement Load(const std::string& path);
    /// An indented document with this element as its root.
    std::string Serialize() const;

    OptionalText FindAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    std::string AttributeOr(std::string_view name, std::string_view fallback = {}) const;
    /// Throws KeyError when it is missing.
    const std::string& RequiredAttribute(std::string_view name) const;
    XmlElement& SetAttribute(std::string_view name, std::string value);

    /// The first child of that name, or null.
    const XmlElement* Child(std::string_view name) const;
    std::vector<const XmlElement*> ChildrenNamed(std::string_view name) const;
    /// At any depth, in document order.
    std::vector<const XmlElement*> Descendants(std::string_view name) const;
    /// The reference holds until the next child is added.
    XmlElement& AddChild(std::string name, std::string text = {});
};
