/*
 * Looks up each typed word in a set built on first use from the filter list, and takes symbols out
 * of whole texts by pattern or out of single characters by range.
 */
#include "features/clubs/FilterService.h"

#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"

#include <unordered_set>

namespace {

const Regex& EmojiPattern()
{
    static const Regex pattern(R"([\x{1F600}-\x{1F6FF}]|[\x{2600}-\x{26FF}])");
    return pattern;
}

const std::unordered_set<std::string_view>& Words()
{
    // The views point into the list's own strings, so the list must stay unchanged for as long as
    // the set is used.
    static const std::unordered_set<std::string_view> words(FilterService::FilterList().begin(),
                                                            FilterService::FilterList().end());
    return words;
}

}

bool FilterService::ContainsProfanity(std::string_view checkStr)
{
    const std::string lower = Strings::ToLower(checkStr);
    const auto& words = Words();
    size_t start = 0;
    while (true) {
        // At the last word `blank` is npos, and `substr` cuts the huge count at the end of the
        // text: "oh bad" gives "oh", then "bad" from 3 on.
        const size_t blank = lower.find(' ', start);
        if (words.contains(std::string_view(lower).substr(start, blank - start)))
            return true;
        if (blank == std::string::npos)
            return false;
        start = blank + 1;
    }
}

std::string FilterService::RemoveEmoji(std::string_view contest, bool isUserName)
{
    // A name also loses whatever lies beyond the basic plane, letters too: each half of its UTF-16 pair is neither a
    // letter nor white space.
    static const Regex punctuation(R"((?:[^\w\s]|[\x{10000}-\x{10FFFF}])+)");
    std::string text = isUserName ? punctuation.Replace(contest, "") : std::string(contest);
    return EmojiPattern().Replace(text, "");
}

char32_t FilterService::RemoveEmoji(const std::string&, int, char32_t c)
{
    if (c > 0xFFFF)
        return U'\uFFFD';
    return c >= 0x2600 && c <= 0x26FF ? U' ' : c;
}
