#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

/// A regular expression over UTF-8, in RE2's syntax, with `\w`, `\s` and `\d` knowing all of Unicode. Compile once and
/// keep it; any thread may use it. A bad pattern throws ArgumentError.
class Regex {
public:
    enum class Case { Sensitive, Ignore };

    struct Match {
        /// Where the match starts, in bytes.
        size_t Offset = 0;
        /// The whole match, then each group; a group that took no part is empty.
        std::vector<std::string> Groups;

        const std::string& Text() const { return Groups.at(0); }
    };

    explicit Regex(std::string_view pattern, Case = Case::Sensitive);

    /// Whether the pattern occurs anywhere in the text.
    bool IsMatch(std::string_view text) const;
    std::optional<Match> Find(std::string_view text) const;
    std::vector<Match> FindAll(std::string_view text) const;
    /// Replaces every match; "$1" in the replacement stands for a group and "$$" for a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const Match&)>& replacement) const;
    std::vector<std::string> Split(std::string_view text) const;

    /// A pattern that matches just this text.
    static std::string Escape(std::string_view text);

private:
    std::optional<Match> FindFrom(std::string_view text, size_t offset) const;

    std::shared_ptr<const re2::RE2> _compiled;
};
