/*
 * Reads, measures, compares, cuts and joins UTF-8 texts. TakeFirst decodes one character from the
 * front of a view and AppendCharacter encodes one; conversions, lengths, case mapping and the
 * white space trims are loops over these two, so malformed input is handled in one place.
 * Splitting, joining and trimming by given characters work on bytes instead. The character classes
 * and case mappings share one locale, which is created on first use and kept.
 */
#include "runtime/text/Strings.h"

#include "runtime/Error.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace Strings {

namespace {

constexpr char32_t Replacement = 0xfffd;
constexpr char32_t FirstPaired = 0x10000;

bool IsSurrogate(char32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdfff;
}

bool IsContinuation(char byte)
{
    return (byte & 0xc0) == 0x80;
}

int UnitCount(char32_t character)
{
    // Characters from U+10000 on take a surrogate pair in UTF-16.
    return character < FirstPaired ? 1 : 2;
}

/// Removes the first character from a text that is not empty.
char32_t TakeFirst(std::string_view& text)
{
    const auto lead = static_cast<uint8_t>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    // Lower bytes are stray continuations or could only start an overlong form; higher ones would
    // pass U+10FFFF.
    if (lead < 0xc2 || lead > 0xf4)
        return Replacement;
    const int following = lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
    // Keeps the payload bits of the lead byte: five, four or three. For E2 82 AC that is 2, and
    // the loop goes on to 0x82 and 0x20AC.
    char32_t character = lead & (0x3f >> following);
    for (int i = 0; i < following; ++i) {
        // The byte that does not fit stays in the text and is read as the start of the next
        // character.
        if (text.empty() || !IsContinuation(text.front()))
            return Replacement;
        character = character << 6 | (text.front() & 0x3f);
        text.remove_prefix(1);
    }
    // The smallest character that needs this many following bytes; a smaller result is an overlong
    // form, such as E0 80 80.
    constexpr char32_t smallest[] = {0, 0x80, 0x800, FirstPaired};
    return character < smallest[following] || character > 0x10ffff || IsSurrogate(character) ? Replacement : character;
}

void AppendCharacter(std::string& text, char32_t character)
{
    // Keeps the output valid UTF-8 for whatever the callers pass, including the lone surrogates
    // from FromUtf16.
    if (character > 0x10ffff || IsSurrogate(character))
        character = Replacement;
    const int following = character < 0x80 ? 0 : character < 0x800 ? 1 : character < FirstPaired ? 2 : 3;
    constexpr uint8_t leads[] = {0, 0xc0, 0xe0, 0xf0};
    // The lead byte takes the top bits and the loop adds six at a time: 0x20AC gives E2, then 82
    // and AC.
    text += static_cast<char>(leads[following] | character >> (6 * following));
    for (int i = following - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | (character >> (6 * i) & 0x3f));
}

/// The C library's Unicode tables, whatever the host's locale.
locale_t Unicode()
{
    static const locale_t locale = [] {
        const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        // Without the UTF-8 locale, letters and case are known for ASCII alone.
        return unicode ? unicode : ::newlocale(LC_CTYPE_MASK, "C", nullptr);
    }();
    return locale;
}

char32_t Lower(char32_t character)
{
    return ::towlower_l(character, Unicode());
}

char32_t Upper(char32_t character)
{
    return ::towupper_l(character, Unicode());
}

// Maps one character to one, so "ß" cannot grow into "SS". The byte length may still change, and
// the reserved size is just a first guess.
std::string MapCharacters(std::string_view text, char32_t (*map)(char32_t))
{
    std::string mapped;
    mapped.reserve(text.size());
    while (!text.empty())
        AppendCharacter(mapped, map(TakeFirst(text)));
    return mapped;
}

char32_t WithoutAccent(char32_t lower)
{
    // U+00DF to U+017F; "." keeps the character.
    constexpr std::string_view bases = "saaaaaaaceeeeiiiidnooooo.ouuuuy.y"
                                       "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllll"
                                       "nnnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    // Characters before "ß" wrap round to a huge index and are returned unchanged. U+00E9 has
    // index 10, which is "e".
    const size_t index = lower - U'ß';
    return index < bases.size() && bases[index] != '.' ? bases[index] : lower;
}

template <class FindSeparator>
std::vector<std::string> SplitAt(std::string_view text, size_t separatorSize, Empty empty, FindSeparator find)
{
    std::vector<std::string> parts;
    while (true) {
        // An empty separator would be found at 0 for ever, so the text stays whole.
        const size_t end = separatorSize == 0 ? text.npos : find(text);
        if (const auto part = text.substr(0, end); !part.empty() || empty == Empty::Keep)
            parts.emplace_back(part);
        if (end == text.npos)
            return parts;
        text.remove_prefix(end + separatorSize);
    }
}

}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string units;
    while (!text.empty()) {
        const char32_t character = TakeFirst(text);
        if (character < FirstPaired) {
            units += static_cast<char16_t>(character);
        } else {
            // U+1F600 leaves 0xF600 after the subtraction, which gives D83D and DE00. The low ten
            // bits need no subtraction, as 0x10000 does not touch them.
            units += static_cast<char16_t>(0xd800 + ((character - FirstPaired) >> 10));
            units += static_cast<char16_t>(0xdc00 + (character & 0x3ff));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units)
{
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t character = units[i];
        // Joins a high half with the low half right after it; a half on its own goes on to become
        // U+FFFD.
        if ((character & 0xfc00) == 0xd800 && i + 1 < units.size() && (units[i + 1] & 0xfc00) == 0xdc00)
            character = FirstPaired + ((character & 0x3ff) << 10 | (units[++i] & 0x3ff));
        AppendCharacter(text, character);
    }
    return text;
}

std::u32string ToCodePoints(std::string_view text)
{
    std::u32string codePoints;
    while (!text.empty())
        codePoints += TakeFirst(text);
    return codePoints;
}

std::string FromCodePoints(std::u32string_view codePoints)
{
    std::string text;
    for (const char32_t character : codePoints)
        AppendCharacter(text, character);
    return text;
}

std::string FromCodePoint(char32_t codePoint)
{
    return FromCodePoints({&codePoint, 1});
}

std::string ToAscii(std::string_view text)
{
    std::string ascii;
    for (const char16_t unit : ToUtf16(text))
        ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    return ascii;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view mark = "\xef\xbb\xbf";
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

int Length(std::string_view text)
{
    int length = 0;
    while (!text.empty())
        length += UnitCount(TakeFirst(text));
    return length;
}

std::string Substring(std::string_view text, int start)
{
    // A start past the end makes the length negative, which the other overload rejects; a start
    // right at the end gives an empty text.
    return Substring(text, start, Length(text) - start);
}

std::string Substring(std::string_view text, int start, int length)
{
    const std::u16string units = ToUtf16(text);
    // Subtracting avoids the overflow that start + length could have.
    if (start < 0 || length < 0 || length > std::ssize(units) - start)
        throw ArgumentError("{} units from {} leave a text of {}", length, start, units.size());
    // A range that cuts through a surrogate pair gets U+FFFD for the half it holds.
    return FromUtf16(std::u16string_view(units).substr(start, length));
}

std::string Left(std::string_view text, int length)
{
    size_t kept = 0;
    // The length is charged before the character is kept: with 2 units, "a" and then a character
    // of two units give just "a". Zero or less gives an empty text.
    for (std::string_view rest = text; !rest.empty() && (length -= UnitCount(TakeFirst(rest))) >= 0;)
        kept = text.size() - rest.size();
    return std::string(text.substr(0, kept));
}

std::string PadLeft(std::string_view text, int length, char padding)
{
    // A text that is already long enough comes back whole, never cut.
    return std::string(std::max(0, length - Length(text)), padding).append(text);
}

std::string PadRight(std::string_view text, int length, char padding)
{
    return std::string(text).append(std::max(0, length - Length(text)), padding);
}

bool IsWhiteSpace(char32_t character)
{
    constexpr std::u32string_view others = U" \x85\u00a0\u1680\u2028\u2029\u202f\u205f\u3000";
    return (character >= '\t' && character <= '\r') || (character >= 0x2000 && character <= 0x200a) ||
           others.find(character) != others.npos;
}

bool IsLetter(char32_t character)
{
    return ::iswalpha_l(character, Unicode());
}

bool IsLetterOrDigit(char32_t character)
{
    return ::iswalnum_l(character, Unicode());
}

bool IsBlank(std::string_view text)
{
    return TrimStart(text).empty();
}

std::string ToLower(std::string_view text)
{
    return MapCharacters(text, Lower);
}

std::string ToUpper(std::string_view text)
{
    return MapCharacters(text, Upper);
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right)
{
    // Stops at the first difference without building mapped copies; the texts are equal only if
    // both run out together.
    while (!left.empty() && !right.empty()) {
        if (Upper(TakeFirst(left)) != Upper(TakeFirst(right)))
            return false;
    }
    return left.empty() && right.empty();
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view start)
{
    return ToUpper(text).starts_with(ToUpper(start));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view end)
{
    return ToUpper(text).ends_with(ToUpper(end));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part)
{
    return Contains(ToUpper(text), ToUpper(part));
}

std::string CultureKey(std::string_view text)
{
    std::string letters;
    std::string accents;
    std::string cases;
    for (const char32_t character : ToCodePoints(text)) {
        const char32_t lower = Lower(character);
        // The rank before each character puts signs before digits before letters, whatever their
        // code points. "Été" gives "3e3t3e", then "été", then "211".
        letters += IsLetter(lower) ? '3' : IsLetterOrDigit(lower) ? '2' : '1';
        AppendCharacter(letters, WithoutAccent(lower));
        AppendCharacter(accents, lower);
        cases += lower == character ? '1' : '2';
    }
    // "\1" sorts below the ranks, so a text comes before its own continuations. Accents count only
    // when the letters are equal, and cases only when both are.
    return letters + '\1' + accents + '\1' + cases;
}

int CompareCulture(std::string_view left, std::string_view right)
{
    // Builds both keys on each call; for a long sort it is cheaper to keep the keys.
    return CultureKey(left).compare(CultureKey(right));
}

std::string Trim(std::string_view text)
{
    return TrimEnd(TrimStart(text));
}

std::string TrimStart(std::string_view text)
{
    // The view moves on only after a white space character was taken, so the first other character
    // stays in.
    for (std::string_view rest = text; !rest.empty() && IsWhiteSpace(TakeFirst(rest));)
        text = rest;
    return std::string(text);
}

std::string TrimEnd(std::string_view text)
{
    size_t kept = 0;
    // Characters can only be taken from the front, so this walks the whole text and remembers
    // where the last one that is not white space ended.
    for (std::string_view rest = text; !rest.empty();) {
        if (!IsWhiteSpace(TakeFirst(rest)))
            kept = text.size() - rest.size();
    }
    return std::string(text.substr(0, kept));
}

std::string Trim(std::string_view text, std::string_view characters)
{
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters)
{
    // When nothing else is left the search gives npos, which the minimum turns into an empty text.
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters)
{
    // npos + 1 is 0, so a text made up of these characters becomes empty.
    return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    // Goes from left to right without overlaps: "aaa" with "aa" replaced by "b" is "ba". An empty
    // `from` changes nothing, as Split then keeps the text whole.
    return Join(to, Split(text, from));
}

std::vector<std::string> Split(std::string_view text, char separator, Empty empty)
{
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, Empty empty)
{
    return SplitAt(text, separator.size(), empty, [&](std::string_view rest) { return rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, Empty empty)
{
    return SplitAt(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::vector<std::string> Lines(std::string_view text)
{
    auto lines = Split(text, '\n');
    // Split with empty parts kept gives at least one part, so back() is valid. An empty text ends
    // up with no lines, and "a\n\n" with "a" and an empty one.
    if (lines.back().empty())
        lines.pop_back();
    for (auto& line : lines) {
        if (line.ends_with('\r'))
            line.pop_back();
    }
    return lines;
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts)
{
    std::string text;
    for (const auto& part : parts) {
        // Goes by the part's address, not by whether the text is still empty, so that an empty
        // first part still gets its separator.
        if (&part != &parts.front())
            text += separator;
        text += part;
    }
    return text;
}

}
