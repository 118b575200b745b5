#include "data/TagExpression.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {
using Tag = TagExpression::Tag;

// A text with the letter c is a colour tag, else one with f a feature tag; its id is the first piece that reads as a
// whole number when the text is cut at that letter, so "c12", "12c" and "c12c7" are all colour 12.
Tag ReadTag(const std::string& text)
{
    for (const auto& [letter, kind] : {std::pair{'c', Tag::Kind::Colour}, {'f', Tag::Kind::Feature}}) {
        if (text.find(letter) == std::string::npos)
            continue;
        for (const std::string& piece : Strings::Split(text, letter))
            if (const auto id = TryParseInt(piece))
                return {kind, *id};
        return {};
    }
    return {};
}

bool Has(const IAssetTag& asset, Tag tag)
{
    return (tag.Of == Tag::Kind::Colour && Contains(asset.GetColorTagIds(), tag.Id)) ||
           (tag.Of == Tag::Kind::Feature && Contains(asset.GetFeatureTagIds(), tag.Id));
}
}

TagExpression::TagExpression(std::string_view text)
{
    if (text == "0")
        return;
    for (const std::string& group : Strings::Split(text, 'a', Strings::Empty::Remove))
        _groups.push_back(Mapped(Strings::Split(group, 'o', Strings::Empty::Remove), ReadTag));
}

bool TagExpression::Matches(const IAssetTag& asset) const
{
    // A group of separators only asks for nothing.
    return std::ranges::all_of(_groups, [&](const std::vector<Tag>& alternatives) {
        return alternatives.empty() || std::ranges::any_of(alternatives, [&](Tag tag) { return Has(asset, tag); });
    });
}

std::optional<Tag> TagExpression::Single() const
{
    return _groups.size() == 1 && _groups.front().size() == 1 ? std::optional(_groups.front().front()) : std::nullopt;
}
