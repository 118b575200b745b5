#include "data/TagExpression.h"

#include "runtime/Collections.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {
using Tag = TagExpression::Tag;

Tag ReadTag(const std::string& text)
{
    for (const auto& [letter, kind] : {std::pair{"c", Tag::Kind::Colour}, {"f", Tag::Kind::Feature}})
        if (const auto id = TryParseInt(Strings::Trim(text, letter)); id && Strings::Contains(text, letter))
            return {kind, *id};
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
