#include "foundation/sqlite/Statement.h"

#include <sqlite3.h>
#include <thread>

namespace SQLite {

namespace {

struct Binder {
    sqlite3_stmt* Handle;
    int Index;
    bool DatesAsTicks;

    int operator()(std::monostate) const { return sqlite3_bind_null(Handle, Index); }
    int operator()(int64_t number) const { return sqlite3_bind_int64(Handle, Index, number); }
    int operator()(double number) const { return sqlite3_bind_double(Handle, Index, number); }

    int operator()(const std::string& text) const
    {
        return sqlite3_bind_text64(Handle, Index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    int operator()(const DateTime& date) const
    {
        return DatesAsTicks ? (*this)(date.Ticks()) : (*this)(SqlValue(date).AsText());
    }

    int operator()(const Blob& bytes) const
    {
        return bytes.empty() ? sqlite3_bind_zeroblob(Handle, Index, 0)
                             : sqlite3_bind_blob64(Handle, Index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
};

}

Statement::Statement(sqlite3* database, std::string_view sql) : _database(database)
{
    const int result = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &_handle, nullptr);
    if (result != SQLITE_OK)
        Fail(static_cast<Result>(result));
}

Statement::~Statement()
{
    sqlite3_finalize(_handle);
}

void Statement::Bind(const SqlValues& values, bool datesAsTicks)
{
    int index = 0;
    for (const SqlValue& value : values) {
        const int result = std::visit(Binder{_handle, ++index, datesAsTicks}, value.Get());
        if (result != SQLITE_OK)
            Fail(static_cast<Result>(result));
    }
}

Result Statement::Step()
{
    // Text that holds only blanks or comments prepares to no statement at all.
    if (!_handle)
        return Result::Done;
    int result = sqlite3_step(_handle);
    // A transaction that has read and now writes takes the write lock without the busy handler, which SQLite skips
    // there lest two readers wait for each other. In write-ahead mode no reader holds up a writer: the lock is held by
    // another writer, or for a moment by the connection that writes the log back, now and then as it reads. So the
    // first step of the write waits for it, as the first statement of a transaction would, and the save is not lost;
    // what the transaction read stays its own. Where another connection committed meanwhile, it fails as before.
    const auto began = std::chrono::steady_clock::now();
    while (result == SQLITE_BUSY && !_running && sqlite3_extended_errcode(_database) == SQLITE_BUSY &&
           sqlite3_txn_state(_database, nullptr) == SQLITE_TXN_READ &&
           std::chrono::steady_clock::now() - began < _writeLockWait) {
        sqlite3_reset(_handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = sqlite3_step(_handle);
    }
    _running = result == SQLITE_ROW;
    return static_cast<Result>(result);
}

bool Statement::NextRow()
{
    const Result result = Step();
    if (result != Result::Row && result != Result::Done)
        Fail(result);
    return result == Result::Row;
}

void Statement::Reset()
{
    if (!_handle)
        return;
    sqlite3_reset(_handle);
    sqlite3_clear_bindings(_handle);
    _running = false;
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(_handle);
}

std::string_view Statement::ColumnName(int column) const
{
    return sqlite3_column_name(_handle, column);
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(_handle, column) == SQLITE_NULL;
}

int64_t Statement::Long(int column) const
{
    return sqlite3_column_int64(_handle, column);
}

double Statement::Double(int column) const
{
    return sqlite3_column_double(_handle, column);
}

std::string_view Statement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_handle, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(_handle, column))) : "";
}

Blob Statement::Bytes(int column) const
{
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(_handle, column));
    return bytes ? Blob(bytes, bytes + sqlite3_column_bytes(_handle, column)) : Blob();
}

SqlValue Statement::Cell(int column) const
{
    switch (sqlite3_column_type(_handle, column)) {
    case SQLITE_INTEGER: return Long(column);
    case SQLITE_FLOAT: return Double(column);
    case SQLITE_TEXT: return Text(column);
    case SQLITE_BLOB: return Bytes(column);
    default: return {};
    }
}

void Statement::Fail(Result result) const
{
    throw SQLiteException(result, sqlite3_errmsg(_database));
}

}
