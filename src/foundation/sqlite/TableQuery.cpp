/*
 * Gathers conditions, orderings and limits, and writes them out as one SELECT only when ToSql is
 * called. The mapping is held by pointer and must outlive the query.
 */
#include "foundation/sqlite/TableQuery.h"

#include "runtime/text/Strings.h"

#include <fmt/core.h>

namespace SQLite {

BaseTableQuery::BaseTableQuery(Ptr<ISQLiteConnection> connection, const TableMapping& table)
    : _connection(std::move(connection)), _table(&table)
{
}

Condition BaseTableQuery::ToSql(std::string_view selection) const
{
    Condition statement{fmt::format("select {} from {}", selection, Quote(_table->TableName())), {}};
    if (_condition) {
        statement.Sql += " where " + _condition->Sql;
        statement.Arguments = _condition->Arguments;
    }
    if (!_orderings.empty())
        statement.Sql += " order by " + Strings::Join(", ", _orderings);
    if (_limit)
        statement.Sql += fmt::format(" limit {}", *_limit);
    if (_offset) {
        // SQLite allows "offset" only after "limit", and a negative limit means no limit: Skip(10)
        // alone gives "limit -1", then "offset 10".
        if (!_limit)
            statement.Sql += " limit -1 ";
        statement.Sql += fmt::format(" offset {}", *_offset);
    }
    return statement;
}

int BaseTableQuery::Count() const
{
    const Condition statement = ToSql("count(*)");
    return _connection->ExecuteScalar<int>(statement.Sql, statement.Arguments);
}

void BaseTableQuery::AddCondition(const Condition& condition)
{
    // A further condition narrows the earlier ones and does not replace them.
    _condition = _condition ? *_condition && condition : condition;
}

void BaseTableQuery::AddOrdering(const Column& column, bool ascending)
{
    // The first ordering added sorts first; later ones only break its ties.
    _orderings.push_back(Quote(column.Name) + (ascending ? "" : " desc"));
}

}
