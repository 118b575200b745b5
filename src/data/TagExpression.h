#pragma once

#include "data/IAssetTag.h"

#include <optional>
#include <string_view>
#include <vector>

/// A test of colour and feature tags, as tasks write it: "c3oc5af12" asks for colour 3 or 5, and feature 12.
/// "0" and the empty text match everything.
class TagExpression {
public:
    struct Tag {
        enum class Kind { Colour, Feature, Unknown };
        Kind Of = Kind::Unknown;
        int Id = 0;
    };

    explicit TagExpression(std::string_view text);

    bool IsEmpty() const { return _groups.empty(); }
    bool Matches(const IAssetTag& asset) const;

    /// The tag, when the expression names just one.
    std::optional<Tag> Single() const;

private:
    std::vector<std::vector<Tag>> _groups;
};
