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
    // A range needs a number on either side of its first hyphen; any other text with a hyphen, "12-" as much as a
    // hyphenated word, searches for nothing and keeps everything.
    if (Strings::Contains(FilteringName, "-")) {
        const auto ends = Strings::Split(FilteringName, '-');
        const auto first = TryParseInt(ends.at(0));
        const auto last = ends.size() > 1 ? TryParseInt(ends[1]) : std::nullopt;
        return !first || !last || (id >= *first && id <= *last);
    }
    return TryParseInt(FilteringName) ? isId(FilteringName) : Strings::ContainsIgnoreCase(name, FilteringName);
}
