#include "player/FilterParm.h"

#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

const OrderedMap<std::string, TimeBounds>& FilterParm::TimeRange()
{
    static const OrderedMap<std::string, TimeBounds> ranges{
        {"0 - 15 m", {0, 900}},
        {"15 - 30 m", {900, 1800}},
        {"0.5 - 1 h", {1800, 3600}},
        {"1 - 2 h", {3600, 7200}},
        {"2 - 4 h", {7200, 14400}},
        {"4 - 8 h", {14400, 28800}},
        {"8 - 16 h", {28800, 57600}},
        {"16 - 24 h", {57600, 86400}},
        {"24+ h", {86400, std::numeric_limits<int>::max()}},
    };
    return ranges;
}

bool FilterParm::MatchesSearch(int id, std::string_view name) const
{
    if (!IsFilteringName || FilteringName.empty())
        return true;
    const auto isId = [id](const std::string& text) { return TryParseInt(text) == id; };
    if (Strings::Contains(FilteringName, ","))
        return std::ranges::any_of(Strings::Split(FilteringName, ','), isId);
    // A range needs a number on either side of its first hyphen; any other text with a hyphen, a hyphenated word such
    // as "cat-eye" as much as "12-", is looked for in the names.
    if (Strings::Contains(FilteringName, "-")) {
        const auto ends = Strings::Split(FilteringName, '-');
        const auto first = TryParseInt(ends.at(0));
        const auto last = ends.size() > 1 ? TryParseInt(ends[1]) : std::nullopt;
        if (first && last)
            return id >= *first && id <= *last;
        return Strings::ContainsIgnoreCase(name, FilteringName);
    }
    return TryParseInt(FilteringName) ? isId(FilteringName) : Strings::ContainsIgnoreCase(name, FilteringName);
}
