#pragma once

#include "runtime/Ptr.h"

#include <functional>

namespace SQLite {
class ISQLiteConnection;
class MappedRow;
}

namespace Orbly::Models::DB {

/// The social database's rows written straight to its connection, which is held weakly: set while the database is
/// connected, and empty otherwise, when every write answers false. Any thread may write; an insert holds the
/// connection's lock.
class IDataAccessObjectExtensionMethods {
public:
    IDataAccessObjectExtensionMethods() = delete;

    static Ptr<SQLite::ISQLiteConnection> Connection();
    static void SetConnection(const Ptr<SQLite::ISQLiteConnection>& connection);

    /// True when the row was inserted.
    [[nodiscard]] static bool Create(SQLite::MappedRow& row);
    /// True when a row of the file changed.
    [[nodiscard]] static bool Save(const SQLite::MappedRow& row);
    /// True when a row of the file was deleted.
    [[nodiscard]] static bool Remove(const SQLite::MappedRow& row);
    /// At once on the main thread; from another, in the main thread's next turn.
    static void InvokeOnMainThread(const SQLite::MappedRow& row, std::function<void()> action);
};

}
