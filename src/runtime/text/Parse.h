#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Each parser takes the whole text, with blanks around it and a sign, in en-US whatever the host's locale. The Try
// forms answer none where the others throw FormatError, or OverflowError for a number that does not fit.

int ParseInt(std::string_view text);
int64_t ParseLong(std::string_view text);
std::optional<int> TryParseInt(std::string_view text);
std::optional<int64_t> TryParseLong(std::string_view text);

/// Allows thousands commas: "1,250".
int ParseGroupedInt(std::string_view text);
std::optional<int> TryParseGroupedInt(std::string_view text);

/// Allows an exponent, "NaN" and "Infinity", and ignores commas before the point: "1,5" is 15.
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

/// Hexadecimal digits in either case, without a sign or prefix.
uint64_t ParseHex(std::string_view text);
std::optional<uint64_t> TryParseHex(std::string_view text);

/// "True" or "False", in any case.
bool ParseBool(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);
