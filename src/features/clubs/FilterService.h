#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Checks and cleans what players type for others to see: club names and descriptions, member titles, profile texts
/// and chat lines. Any thread may use it.
class FilterService {
public:
    FilterService() = delete;

    /// Lower case, in the order they are tested.
    static const std::vector<std::string>& FilterList();

    static bool IsValidString(std::string_view name) { return !ContainsProfanity(name); }
    /// Whether a word of the text, split at blanks only and with case ignored, is one of the list. Punctuation stays
    /// part of its word, so "admin!" passes.
    static bool ContainsProfanity(std::string_view checkStr);

    /// Takes out faces (U+1F600 to U+1F6FF) and symbols (U+2600 to U+26FF); for a player's name also every run of
    /// characters that are neither letters, digits nor white space, and every character beyond the basic plane.
    static std::string RemoveEmoji(std::string_view contest, bool isUserName);
    /// For `Ui::InputField::Validate`: a blank in place of a symbol from U+2600 to U+26FF, and U+FFFD in place of
    /// anything outside the basic plane, as the platform's text conversion makes of it.
    static char32_t RemoveEmoji(const std::string& text, int index, char32_t c);
};
