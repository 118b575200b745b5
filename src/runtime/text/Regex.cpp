/*
 * Wraps RE2: the constructor rewrites the shorthand classes of a pattern and compiles it once, and
 * the searches run on that compiled form. FindFrom does the matching for Find and FindAll, and
 * FindAll in turn feeds Replace and Split, which copy the text between its matches. Offsets are
 * bytes of the searched text.
 */
#include "runtime/text/Regex.h"

#include "runtime/Error.h"

#include <re2/re2.h>

namespace {

/// What the shorthand class of this letter holds; empty for other letters.
std::string_view UnicodeClass(int letter)
{
    // The members come without brackets, so that they fit both inside a class and in brackets of
    // their own.
    switch (letter) {
    case 'w': return R"(\p{L}\p{Mn}\p{Nd}\p{Pc})";
    case 's': return R"(\t-\r\x{85}\p{Z})";
    case 'd': return R"(\p{Nd})";
    default: return {};
    }
}

// RE2's own shorthands know ASCII alone. `\d+` becomes `[\p{Nd}]+`, and `[\d.]` becomes
// `[\p{Nd}.]`.
std::string WithUnicodeClasses(std::string_view pattern)
{
    std::string result;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A lone backslash at the end is copied too, which leaves it to RE2 to reject.
        if (pattern[i] != '\\' || i + 1 == pattern.size()) {
            inClass = pattern[i] == '[' || (inClass && pattern[i] != ']');
            result += pattern[i];
            continue;
        }
        // An escape is taken as a pair, so `\[` opens no class and the second half of `\\` starts
        // no new escape.
        const char letter = pattern[++i];
        if (const auto members = UnicodeClass(letter); !members.empty())
            result += inClass ? std::string(members) : fmt::format("[{}]", members);
        else if (const auto excluded = UnicodeClass(letter - 'A' + 'a'); !excluded.empty() && !inClass)
            result += fmt::format("[^{}]", excluded);
        else
            result += {'\\', letter};
    }
    return result;
}

std::string Expand(std::string_view replacement, const Regex::Match& match)
{
    std::string text;
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char next = replacement[i] == '$' && i + 1 < replacement.size() ? replacement[i + 1] : '\0';
        // Group numbers have one digit: "$12" is group 1 and then "2". "$0" is the whole match,
        // and a number without a group stays as written.
        if (next >= '0' && next <= '9' && next - '0' < std::ssize(match.Groups))
            text += match.Groups.at(replacement[++i] - '0');
        else
            text += next == '$' ? replacement[++i] : replacement[i];
    }
    return text;
}

}

Regex::Regex(std::string_view pattern, Case letterCase)
{
    // Quiet keeps RE2 from logging a bad pattern; the exception below reports it.
    RE2::Options options(RE2::Quiet);
    options.set_case_sensitive(letterCase == Case::Sensitive);
    _compiled = std::make_shared<const RE2>(WithUnicodeClasses(pattern), options);
    if (!_compiled->ok())
        throw ArgumentError("Bad pattern \"{}\": {}", pattern, _compiled->error());
}

bool Regex::IsMatch(std::string_view text) const
{
    return RE2::PartialMatch({text.data(), text.size()}, *_compiled);
}

std::optional<Regex::Match> Regex::Find(std::string_view text) const
{
    return FindFrom(text, 0);
}

std::optional<Regex::Match> Regex::FindFrom(std::string_view text, size_t offset) const
{
    const int count = _compiled->NumberOfCapturingGroups() + 1;
    std::vector<re2::StringPiece> groups(count);
    // The whole text goes in with a start offset, not a cut text, so that `^` and `\b` still see
    // what comes before the offset.
    if (!_compiled->Match({text.data(), text.size()}, offset, text.size(), RE2::UNANCHORED, groups.data(), count))
        return std::nullopt;
    Match match{static_cast<size_t>(groups.front().data() - text.data()), {}};
    for (const auto& group : groups)
        match.Groups.emplace_back(group.begin(), group.end());
    return match;
}

std::vector<Regex::Match> Regex::FindAll(std::string_view text) const
{
    std::vector<Match> matches;
    // The end itself is searched too, for an empty match there: `a*` in "ba" matches at 0, 1 and
    // 2.
    for (size_t offset = 0; offset <= text.size();) {
        auto match = FindFrom(text, offset);
        if (!match)
            break;
        // After an empty match the search goes on at the next whole character.
        offset = match->Offset + std::max<size_t>(match->Text().size(), 1);
        while (offset < text.size() && (text[offset] & 0xc0) == 0x80)
            ++offset;
        matches.push_back(std::move(*match));
    }
    return matches;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const
{
    return Replace(text, [&](const Match& match) { return Expand(replacement, match); });
}

std::string Regex::Replace(std::string_view text, const std::function<std::string(const Match&)>& replacement) const
{
    std::string result;
    size_t copied = 0;
    // The matches are all found before the first replacement, so replaced text is not searched
    // again.
    for (const Match& match : FindAll(text)) {
        result.append(text.substr(copied, match.Offset - copied)).append(replacement(match));
        copied = match.Offset + match.Text().size();
    }
    return result.append(text.substr(copied));
}

std::vector<std::string> Regex::Split(std::string_view text) const
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (const Match& match : FindAll(text)) {
        parts.emplace_back(text.substr(start, match.Offset - start));
        start = match.Offset + match.Text().size();
    }
    // The rest after the last match, or the whole text without one; a match at the very end leaves
    // an empty part.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string Regex::Escape(std::string_view text)
{
    return RE2::QuoteMeta({text.data(), text.size()});
}
