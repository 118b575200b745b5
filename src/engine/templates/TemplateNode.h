#pragma once

#include "runtime/Error.h"

#include <functional>
#include <optional>
#include <vector>

class AssetSource;

/// A mistake in a template. Its message starts with the file and the line.
class TemplateError : public FormatError {
public:
    using FormatError::FormatError;
};

/// An element of a template's XML, which remembers where it was written. Whoever understands an attribute takes it.
struct TemplateNode {
    struct Attribute {
        std::string Name;
        std::string Value;
    };

    std::string Name;
    std::vector<Attribute> Attributes;
    std::vector<TemplateNode> Children;
    /// The text directly inside, trimmed.
    std::string Text;
    std::string File;
    int Line = 0;

    static TemplateNode Parse(std::string_view xml, const std::string& file);
    /// From the source, or else the built-in resources; the name is without ".xml". Throws when it is missing.
    static TemplateNode Load(AssetSource& source, std::string_view name);

    const std::string* Find(std::string_view attribute) const;
    void Set(std::string_view attribute, std::string value);
    /// Removes the attribute and gives its value.
    std::optional<std::string> Take(std::string_view attribute);
    std::string TakeRequired(std::string_view attribute);

    /// "file:line"
    std::string Place() const;
    [[noreturn]] void Fail(std::string_view problem) const;
    /// Runs the action, turning what it throws into a TemplateError at this node, unless it is one already.
    void Guard(const std::function<void()>& action) const;
};
