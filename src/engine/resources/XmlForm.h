#pragma once

#include "runtime/formats/Xml.h"

#include <functional>
#include <initializer_list>

/// Strict reading of the XML form of an asset: every mistake is a FormatError that names the file and the line.
class XmlForm {
public:
    XmlForm(std::string_view text, std::string path);

    const XmlElement& Root() const { return _root; }
    /// Refuses other attributes than those listed, then runs `read`.
    void Read(const XmlElement& element, std::initializer_list<std::string_view> attributes,
              const std::function<void()>& read) const;
    [[noreturn]] void Refuse(const XmlElement& element) const;

    static float Number(const XmlElement& element, std::string_view attribute, float fallback);
    static bool Flag(const XmlElement& element, std::string_view attribute, bool fallback);

private:
    std::string _path;
    XmlElement _root;
};
