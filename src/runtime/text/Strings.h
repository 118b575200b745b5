#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 texts. Lengths and positions here count UTF-16 units, as the game's limits do; std::string's own
/// count bytes, so do not mix the two. Bytes that are no UTF-8 read as U+FFFD.
namespace Strings {

enum class Empty { Keep, Remove };

std::u16string ToUtf16(std::string_view text);
/// Half of a surrogate pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);
std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);
std::string FromCodePoint(char32_t codePoint);
/// "?" stands for each unit beyond ASCII.
std::string ToAscii(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

int Length(std::string_view text);
/// Throws ArgumentError when the range leaves the text.
std::string Substring(std::string_view text, int start);
std::string Substring(std::string_view text, int start, int length);
/// The start of the text, at most `length` units long and never ending in half a character.
std::string Left(std::string_view text, int length);
std::string PadLeft(std::string_view text, int length, char padding = ' ');
std::string PadRight(std::string_view text, int length, char padding = ' ');

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsLetterOrDigit(char32_t character);
/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view start);
bool EndsWithIgnoreCase(std::string_view text, std::string_view end);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
inline bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

/// A key whose byte order is the order of an English dictionary: signs, digits, then letters; accents and then case
/// (lower first) only break ties.
std::string CultureKey(std::string_view text);
/// Negative, zero or positive, in the order of CultureKey.
int CompareCulture(std::string_view left, std::string_view right);

/// Without the white space at the ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Without any of the given ASCII characters at the ends.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

/// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

/// With empty parts kept, an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator, Empty = Empty::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator, Empty = Empty::Keep);
/// Splits at any of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, Empty = Empty::Keep);
/// Splits at "\n" or "\r\n"; a line end at the very end starts no further line.
std::vector<std::string> Lines(std::string_view text);

/// Joins texts. JoinAsText in Format.h joins other values.
std::string Join(std::string_view separator, const std::vector<std::string>& parts);

} // namespace Strings
