/*
 * Builds WHERE clause text and its bound values side by side. Field's comparisons each make a
 * parenthesised fragment with one "?" and one argument, and the operators wrap or join such
 * fragments. Values never enter the text, so the order of the arguments must stay the order of the
 * markers.
 */
#include "foundation/sqlite/Condition.h"

#include "runtime/Collections.h"

#include <fmt/core.h>

namespace SQLite {

namespace {

Condition Join(Condition left, std::string_view word, const Condition& right)
{
    left.Sql = fmt::format("({} {} {})", left.Sql, word, right.Sql);
    // Left before right, as in the text: `(a = ?)` with 3 and `(b < ?)` with 5 give `((a = ?) and
    // (b < ?))` with 3, 5.
    Append(left.Arguments, right.Arguments);
    return left;
}

/// The comparison's name in the failure that tells of it.
std::string_view KindOf(std::string_view sign)
{
    if (sign == "<")
        return "LessThan";
    if (sign == "<=")
        return "LessThanOrEqual";
    if (sign == ">")
        return "GreaterThan";
    return "GreaterThanOrEqual";
}

}

Condition operator&&(Condition left, const Condition& right)
{
    return Join(std::move(left), "and", right);
}

Condition operator||(Condition left, const Condition& right)
{
    return Join(std::move(left), "or", right);
}

Condition operator!(Condition condition)
{
    condition.Sql = fmt::format("(not({}))", condition.Sql);
    return condition;
}

Condition Field::operator==(SqlValue value) const
{
    // In SQL `= NULL` is never true, so a null is bound to `is ?` instead.
    return value.IsNull() ? Condition{"(" + _name + " is ?)", {value}} : Compare("=", std::move(value));
}

Condition Field::operator!=(SqlValue value) const
{
    return value.IsNull() ? Condition{"(" + _name + " is not ?)", {value}} : Compare("!=", std::move(value));
}

Condition Field::Compare(std::string_view sign, SqlValue value) const
{
    // Equality handles null before it calls this, so only the four ordering signs reach KindOf.
    if (value.IsNull())
        throw NotSupportedError(fmt::format("Cannot compile Null-BinaryExpression with type {}", KindOf(sign)));
    return {fmt::format("({} {} ?)", _name, sign), {std::move(value)}};
}

Condition Field::Match(std::string_view pattern, std::string text) const
{
    // The pattern must hold exactly one "?", since one argument goes with it.
    return {fmt::format("({} like {})", _name, pattern), {std::move(text)}};
}

}
