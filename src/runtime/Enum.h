#pragma once

#include "runtime/Error.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class LetterCase { Exact, Any };

/// The names of an enumeration's members, as `DESCRIBE_ENUM` or `DESCRIBE_FLAGS` listed them.
class EnumInfo {
public:
    struct Member {
        std::string Name;
        std::int64_t Number;
    };

    EnumInfo(std::string_view name, std::string_view memberNames, const std::vector<std::int64_t>& numbers,
             bool isFlags);

    const std::vector<Member>& Members() const { return _members; }

    /// The member's name; for a set of flags, names joined by ", "; else the number.
    std::string ToString(std::int64_t number) const;

    /// Takes a name, a number, or names joined by commas.
    std::optional<std::int64_t> TryParse(std::string_view text, LetterCase letterCase = LetterCase::Exact) const;
    std::int64_t Parse(std::string_view text, LetterCase letterCase = LetterCase::Exact) const;

private:
    std::string _name;
    std::vector<Member> _members;
    bool _isFlags;
};

namespace Detail {
template <class E> std::vector<std::int64_t> EnumNumbers(std::initializer_list<E> members)
{
    std::vector<std::int64_t> numbers;
    for (E member : members)
        numbers.push_back(static_cast<std::int64_t>(member));
    return numbers;
}
}

#define DESCRIBE_ENUM_AS(isFlags, Type, ...) \
    [[maybe_unused]] inline const EnumInfo& DescribeEnum(Type) \
    { \
        using enum Type; \
        static const EnumInfo info(#Type, #__VA_ARGS__, ::Detail::EnumNumbers({__VA_ARGS__}), isFlags); \
        return info; \
    }

/// Gives an enumeration its names. Write it in the enumeration's namespace (after the class, for a nested one):
/// `DESCRIBE_ENUM(SlotState, Empty, Ordering, Ready)`.
#define DESCRIBE_ENUM(Type, ...) DESCRIBE_ENUM_AS(false, Type, __VA_ARGS__)

/// The same for a set of flags, which also gets its bit operators.
#define DESCRIBE_FLAGS(Type, ...) \
    DESCRIBE_ENUM_AS(true, Type, __VA_ARGS__) \
    [[maybe_unused]] constexpr Type operator|(Type a, Type b) \
    { \
        return Type(std::int64_t(a) | std::int64_t(b)); \
    } \
    [[maybe_unused]] constexpr Type operator&(Type a, Type b) \
    { \
        return Type(std::int64_t(a) & std::int64_t(b)); \
    } \
    [[maybe_unused]] constexpr Type operator~(Type a) \
    { \
        return Type(~std::int64_t(a)); \
    } \
    [[maybe_unused]] constexpr Type& operator|=(Type& a, Type b) \
    { \
        return a = a | b; \
    } \
    [[maybe_unused]] constexpr Type& operator&=(Type& a, Type b) \
    { \
        return a = a & b; \
    }

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E member) { DescribeEnum(member); };

template <DescribedEnum E> std::string EnumName(E member)
{
    return DescribeEnum(member).ToString(static_cast<std::int64_t>(member));
}

/// Throws `ArgumentError` for an unknown name.
template <DescribedEnum E> E ParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact)
{
    return static_cast<E>(DescribeEnum(E{}).Parse(text, letterCase));
}

template <DescribedEnum E>
std::optional<E> TryParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact)
{
    auto number = DescribeEnum(E{}).TryParse(text, letterCase);
    return number ? std::optional(static_cast<E>(*number)) : std::nullopt;
}

/// Every member, in the order described.
template <DescribedEnum E> std::vector<E> EnumMembers()
{
    std::vector<E> members;
    for (const auto& member : DescribeEnum(E{}).Members())
        members.push_back(static_cast<E>(member.Number));
    return members;
}

/// Whether `set` has every bit of `flags`.
template <DescribedEnum E> constexpr bool HasFlag(E set, E flags)
{
    return (set & flags) == flags;
}

/// A described enumeration is formatted by name.
template <DescribedEnum E> struct fmt::formatter<E> : fmt::formatter<fmt::string_view> {
    auto format(E member, format_context& context) const
    {
        return formatter<string_view>::format(EnumName(member), context);
    }
};
