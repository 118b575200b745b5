#pragma once

#include "foundation/sqlite/TableMapping.h"

namespace SQLite {

/// A WHERE clause with copies of the values it compares. Start one with Field and join them with &&, || and !.
struct Condition {
    std::string Sql;
    SqlValues Arguments;
};

Condition operator&&(Condition left, const Condition& right);
Condition operator||(Condition left, const Condition& right);
Condition operator!(Condition condition);

/// A column in a condition: `Field(&Item::BrandId) == 3 && Field(&Item::CategoryId).In(ids)`.
class Field {
public:
    template <class Row, class Member>
    explicit Field(Member Row::* field) : _name(Quote(Row::Schema().ColumnOf(field).Name))
    {
    }

    /// Against nullptr these two test for NULL; the other comparisons throw.
    Condition operator==(SqlValue value) const;
    Condition operator!=(SqlValue value) const;
    Condition operator<(SqlValue value) const { return Compare("<", std::move(value)); }
    Condition operator<=(SqlValue value) const { return Compare("<=", std::move(value)); }
    Condition operator>(SqlValue value) const { return Compare(">", std::move(value)); }
    Condition operator>=(SqlValue value) const { return Compare(">=", std::move(value)); }

    template <class T> Condition In(const std::vector<T>& values) const
    {
        return {"(" + _name + " in " + Placeholders(values.size()) + ")", SqlValues(values.begin(), values.end())};
    }

    Condition Like(std::string pattern) const { return Match("?", std::move(pattern)); }
    Condition Contains(std::string text) const { return Match("('%' || ? || '%')", std::move(text)); }
    Condition StartsWith(std::string text) const { return Match("(? || '%')", std::move(text)); }
    Condition EndsWith(std::string text) const { return Match("('%' || ?)", std::move(text)); }

private:
    Condition Compare(std::string_view sign, SqlValue value) const;
    Condition Match(std::string_view pattern, std::string text) const;

    std::string _name;
};

}
