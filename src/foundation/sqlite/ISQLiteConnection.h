#pragma once

#include "foundation/sqlite/TableMapping.h"
#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <mutex>
#include <source_location>

namespace SQLite {

template <class Row> class TableQuery;

/// A database as the game sees it. Any thread may use it: every operation holds the connection's lock.
/// Values always travel as arguments for the "?" markers: `Execute("delete from t where id = ?", {id})`.
/// Failures throw SQLiteException. Include TableQuery.h to use Table.
class ISQLiteConnection : public Object {
public:
    /// Keeps other threads off the connection while held. The holder may take it again.
    [[nodiscard]] virtual std::unique_lock<std::recursive_mutex> Lock() = 0;

    virtual std::string DatabasePath() const = 0;
    virtual bool StoreDateTimeAsTicks() const = 0;
    virtual void Close() = 0;
    /// Whether a statement would run now without waiting: for the disk to take the last commit, or for another
    /// thread's use of the connection. An action that can wait a frame asks this first, and tries again in the next
    /// while it is false. It never waits itself.
    virtual bool IsSynced() { return true; }

    /// Answers the number of rows changed.
    virtual int Execute(std::string_view sql, const SqlValues& arguments = {}) = 0;
    /// The first cell of the first row; NULL when there is no row.
    virtual SqlValue ExecuteScalarValue(std::string_view sql, const SqlValues& arguments = {}) = 0;
    /// Untyped. A step that fails throws, as in a typed query: rows cut short must not pass for all of them. A
    /// repair that wants what can still be read asks `SQLiteConnection::QueryPartial`.
    virtual std::vector<SqlValues> Query(std::string_view sql, const SqlValues& arguments = {}) = 0;

    /// Where a typed query puts its rows.
    struct RowSink {
        std::function<MappedRow&()> Create;
        /// Optional; called when the row last created is complete.
        std::function<void()> Filled;
        /// The rows are live ones being read again: their properties announce what changes. A listener's error is
        /// thrown once every column of every row is read.
        bool Announce = false;
    };
    virtual void ReadRows(const TableMapping&, std::string_view sql, const SqlValues& arguments, const RowSink&) = 0;

    /// Creates the table and its indexes when missing, and adds the columns that an existing table lacks.
    virtual void CreateTable(const TableMapping& mapping) = 0;
    /// `extra` is empty or a conflict clause such as "OR REPLACE". These three answer the number of rows changed.
    virtual int Insert(MappedRow& row, std::string_view extra = {}) = 0;
    virtual int Update(const MappedRow& row) = 0;
    virtual int Delete(const MappedRow& row) = 0;

    virtual int TransactionDepth() = 0;
    bool IsInTransaction() { return TransactionDepth() > 0; }
    /// Does not keep other threads' statements out of the transaction: hold Lock, or use RunInTransaction.
    virtual void BeginTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    /// Holds the lock throughout and may nest. A failure rolls back the outermost transaction and is thrown on.
    /// The action must own what it uses: a placeholder connection keeps it for later.
    virtual void RunInTransaction(std::function<void()> action) = 0;

    /// The connection that serves a table query asked for at that place.
    virtual Ptr<ISQLiteConnection> ConnectionForTable(const TableMapping&, const std::source_location&) = 0;

    template <class Row> TableQuery<Row> Table(const std::source_location& place = std::source_location::current())
    {
        return TableQuery<Row>(ConnectionForTable(Row::Schema(), place));
    }

    template <class T> T ExecuteScalar(std::string_view sql, const SqlValues& arguments = {})
    {
        return ExecuteScalarValue(sql, arguments).As<T>();
    }

    template <class Row> std::vector<Ptr<Row>> Query(std::string_view sql, const SqlValues& arguments = {})
    {
        std::vector<Ptr<Row>> rows;
        ReadRows(Row::Schema(), sql, arguments, {[&]() -> MappedRow& { return *rows.emplace_back(New<Row>()); }, {}});
        return rows;
    }

    /// Hands each row to `visit` as it is read. Do not write to the same table from there.
    template <class Row, class Visit> void DeferredQuery(std::string_view sql, const SqlValues& arguments, Visit visit)
    {
        Ptr<Row> row;
        ReadRows(Row::Schema(), sql, arguments,
                 {[&]() -> MappedRow& { return *(row = New<Row>()); }, [&] { visit(row); }});
    }

    /// The row with that primary key, or an empty Ptr.
    template <class Row> Ptr<Row> Find(SqlValue key)
    {
        const TableMapping& mapping = Row::Schema();
        const auto rows =
            Query<Row>(mapping.GetByPrimaryKeySql(), mapping.PK() ? SqlValues{std::move(key)} : SqlValues{});
        return rows.empty() ? Ptr<Row>() : rows.front();
    }

    /// As Find, but throws StateError when there is no such row.
    template <class Row> Ptr<Row> Get(SqlValue key)
    {
        if (auto row = Find<Row>(std::move(key)))
            return row;
        throw StateError("Sequence contains no elements");
    }

    template <class... Rows> void CreateTable() { (CreateTable(Rows::Schema()), ...); }

    template <class Row> int DropTable() { return Execute("drop table if exists " + Quote(Row::Schema().TableName())); }

    template <class Row> int Delete(SqlValue key) { return Execute(Row::Schema().DeleteSql(), {std::move(key)}); }

    template <class Row> int DeleteAll() { return Execute("delete from " + Quote(Row::Schema().TableName())); }

    /// Inserts all of the rows or none, unless the caller has a transaction open and wants none of its own.
    template <class Row> int InsertAll(const std::vector<Ptr<Row>>& rows, bool beginTransaction = true)
    {
        const auto count = std::make_shared<int>(0);
        const auto insert = [connection = Self(this), rows, count] {
            for (const auto& row : rows)
                *count += row ? connection->Insert(*row) : 0;
        };
        beginTransaction ? RunInTransaction(insert) : insert();
        return *count;
    }
};

}
