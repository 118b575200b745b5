#pragma once

#include "foundation/sqlite/Condition.h"
#include "foundation/sqlite/ISQLiteConnection.h"

namespace SQLite {

/// The part of a table query that does not depend on the row class.
class BaseTableQuery {
public:
    /// The statement and its arguments.
    Condition ToSql(std::string_view selection = "*") const;
    int Count() const;
    bool Any() const { return Count() > 0; }

protected:
    BaseTableQuery(Ptr<ISQLiteConnection> connection, const TableMapping& table);

    void AddCondition(const Condition& condition);
    void AddOrdering(const Column& column, bool ascending);

    Ptr<ISQLiteConnection> _connection;
    const TableMapping* _table;
    std::optional<Condition> _condition;
    std::vector<std::string> _orderings;
    std::optional<int> _limit;
    std::optional<int> _offset;
};

/// A SELECT over one table. Each step answers a narrowed copy; ToList, First, FirstOrDefault and Count run it, and
/// each run yields fresh row objects. It stays with the connection that made it, and throws once that is closed.
template <class Row> class TableQuery : public BaseTableQuery {
public:
    explicit TableQuery(Ptr<ISQLiteConnection> connection) : BaseTableQuery(std::move(connection), Row::Schema()) {}

    TableQuery Where(const Condition& condition) const
    {
        TableQuery query = *this;
        query.AddCondition(condition);
        return query;
    }

    /// The rows whose field equals the value.
    template <class Member> TableQuery Where(Member Row::* field, SqlValue value) const
    {
        return Where(Field(field) == std::move(value));
    }

    template <class Member> TableQuery OrderBy(Member Row::* field) const
    {
        return Ordered(_table->ColumnOf(field), true);
    }

    template <class Member> TableQuery OrderByDescending(Member Row::* field) const
    {
        return Ordered(_table->ColumnOf(field), false);
    }

    TableQuery Take(int count) const
    {
        TableQuery query = *this;
        query._limit = count;
        return query;
    }

    TableQuery Skip(int count) const
    {
        TableQuery query = *this;
        query._offset = count;
        return query;
    }

    std::vector<Ptr<Row>> ToList() const
    {
        const Condition statement = ToSql();
        return _connection->template Query<Row>(statement.Sql, statement.Arguments);
    }

    /// Reads the rows one at a time, handing each to `visit` as it is read, so that only one is in memory. Do not
    /// write to the same table from there.
    template <class Visit> void Deferred(Visit visit) const
    {
        const Condition statement = ToSql();
        _connection->template DeferredQuery<Row>(statement.Sql, statement.Arguments, std::move(visit));
    }

    Ptr<Row> FirstOrDefault() const
    {
        const auto rows = Take(1).ToList();
        return rows.empty() ? Ptr<Row>() : rows.front();
    }

    /// Throws StateError when there is no row.
    Ptr<Row> First() const
    {
        if (auto row = FirstOrDefault())
            return row;
        throw StateError("Sequence contains no elements");
    }

    Ptr<Row> ElementAt(int index) const { return Skip(index).First(); }

private:
    TableQuery Ordered(const Column& column, bool ascending) const
    {
        TableQuery query = *this;
        query.AddOrdering(column, ascending);
        return query;
    }
};

}
