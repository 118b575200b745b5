#pragma once

#include "runtime/Error.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

/// A text that may be absent, which is not the same as empty. Use it only where the difference shows (rows,
/// preferences, cells, JSON, bindings); elsewhere a text is a UTF-8 `std::string`.
/// Using an absent one as a `std::string` throws `NullError`; formatted, it prints as nothing.
class OptionalText {
public:
    OptionalText() = default;
    OptionalText(std::nullopt_t) {}
    OptionalText(std::nullptr_t) {}
    OptionalText(std::string text) : _text(std::move(text)) {}
    OptionalText(std::string_view text) : _text(text) {}
    OptionalText(std::optional<std::string> text) : _text(std::move(text)) {}
    OptionalText(const char* text)
    {
        if (text)
            _text = text;
    }

    explicit operator bool() const { return _text.has_value(); }
    bool IsAbsentOrEmpty() const { return !_text || _text->empty(); }

    const std::string& operator*() const
    {
        if (!_text)
            throw NullError("Use of an absent text");
        return *_text;
    }
    const std::string* operator->() const { return &**this; }
    operator const std::string&() const { return **this; }

    const std::string& OrEmpty() const
    {
        static const std::string empty;
        return _text ? *_text : empty;
    }
    std::string Or(std::string fallback) const { return _text ? *_text : std::move(fallback); }

    /// An absent text equals only another absent one, and sorts first.
    bool operator==(const OptionalText&) const = default;
    auto operator<=>(const OptionalText&) const = default;

private:
    std::optional<std::string> _text;
};

template <> struct fmt::formatter<OptionalText> : fmt::formatter<fmt::string_view> {
    auto format(const OptionalText& text, format_context& context) const
    {
        return formatter<string_view>::format(text.OrEmpty(), context);
    }
};
