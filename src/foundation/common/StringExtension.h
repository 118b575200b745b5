#pragma once

#include <string>
#include <string_view>

/// A marker that is missing gives the empty text.
namespace StringExtension {

/// From the first `a` to the last `b`.
std::string Between(std::string_view value, std::string_view a, std::string_view b, bool included = false);
/// Before the first `a`.
std::string Before(std::string_view value, std::string_view a);
/// After the last `a`.
std::string After(std::string_view value, std::string_view a);

/// "UserData" and "user_data".
std::string ToSnakeCase(std::string_view value);
std::string ToCamelCase(std::string_view value);

}

namespace StringExtensions {

/// Without any character that Unicode counts as white space.
std::string RemoveWhitespace(std::string_view input);
std::string RemoveUnderscore(std::string_view input);

}
