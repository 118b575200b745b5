/*
 * Pairs the member names with their numbers, then answers from that table both ways: ToString from
 * number to text, TryParse from text to number. A flags text that ToString joins with commas is
 * split by the same SplitNames, so it reads back to the same number. Parse is TryParse with an
 * exception in place of the empty result.
 */
#include "runtime/Enum.h"

#include <algorithm>
#include <charconv>

namespace {
// Gives one piece more than there are commas, so the result is never empty: "" gives one empty
// name, and "A," gives "A" and "". The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> SplitNames(std::string_view text)
{
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string_view name = text.substr(start, end - start);
        name.remove_prefix(std::min(name.find_first_not_of(" \t"), name.size()));
        // For a blank piece the search gives npos, and npos + 1 wraps to 0, which leaves an empty
        // name.
        names.push_back(name.substr(0, name.find_last_not_of(" \t") + 1));
        start = end + 1;
    }
    return names;
}

bool SameName(std::string_view a, std::string_view b, LetterCase letterCase)
{
    // The parameter is unsigned because std::tolower is undefined for negative char values.
    auto lower = [](unsigned char letter) { return std::tolower(letter); };
    return letterCase == LetterCase::Exact ? a == b : std::ranges::equal(a, b, {}, lower, lower);
}

std::optional<std::int64_t> AsNumber(std::string_view text)
{
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be used up: "12x" stops at the x and is refused.
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}
}

EnumInfo::EnumInfo(std::string_view name, std::string_view memberNames, const std::vector<std::int64_t>& numbers,
                   bool isFlags)
    : _name(name), _isFlags(isFlags)
{
    auto names = SplitNames(memberNames);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        _members.push_back({std::string(names.at(i)), numbers[i]});
}

std::string EnumInfo::ToString(std::int64_t number) const
{
    if (auto exact = std::ranges::find(_members, number, &Member::Number); exact != _members.end())
        return exact->Name;
    if (!_isFlags)
        return std::to_string(number);

    auto largestFirst = _members;
    // Largest first lets a combined member win over its parts: with A=1, B=2, AB=3 and C=4, 7
    // takes C, then AB, and gives "AB, C".
    std::ranges::stable_sort(largestFirst, std::greater(), &Member::Number);
    std::string names;
    std::int64_t rest = number;
    for (const Member& member : largestFirst) {
        // A zero member would match whatever is left, so it is named only by the exact match
        // above.
        if (member.Number == 0 || (rest & member.Number) != member.Number)
            continue;
        rest &= ~member.Number;
        names = names.empty() ? member.Name : member.Name + ", " + names;
    }
    // If a bit has no name, the whole number is printed rather than a partial list.
    return rest == 0 && !names.empty() ? names : std::to_string(number);
}

std::optional<std::int64_t> EnumInfo::TryParse(std::string_view text, LetterCase letterCase) const
{
    auto names = SplitNames(text);
    // A number counts only when it stands alone, and it need not belong to a member.
    if (auto number = AsNumber(names.front()); number && names.size() == 1)
        return number;
    std::int64_t combined = 0;
    for (std::string_view name : names) {
        auto member =
            std::ranges::find_if(_members, [&](const Member& m) { return SameName(m.Name, name, letterCase); });
        if (member == _members.end())
            return std::nullopt;
        combined |= member->Number;
    }
    return combined;
}

std::int64_t EnumInfo::Parse(std::string_view text, LetterCase letterCase) const
{
    if (auto number = TryParse(text, letterCase))
        return *number;
    throw ArgumentError("\"{}\" is not a {}", text, _name);
}
