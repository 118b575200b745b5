#pragma once

#include "data/ActiveRecord.h"

#include <mutex>

namespace Vessa::Data {

/// Gathers new, changed and deleted rows, and writes them in one transaction. Any thread may use it.
/// A mark that contradicts an earlier one throws StateError.
class UnitOfWork {
public:
    /// Held weakly.
    Ptr<SQLite::ISQLiteConnection> Connection() const;
    void SetConnection(const Ptr<SQLite::ISQLiteConnection>& connection);

    void MarkNew(const Ptr<IDataAccessObject>& row);
    void MarkDirty(const Ptr<IDataAccessObject>& row);
    void MarkDeleted(const Ptr<IDataAccessObject>& row);

    /// Inserts, then updates, then deletes. After a failure nothing is written and every mark is still there.
    void Commit();
    /// Marks cannot be taken back: always throws NotSupportedError, and leaves every mark as it was.
    [[noreturn]] void Rollback();

private:
    using Rows = std::vector<Ptr<IDataAccessObject>>;

    mutable std::mutex _mutex;
    WeakPtr<SQLite::ISQLiteConnection> _connection;
    Rows _new;
    Rows _dirty;
    Rows _deleted;
};

}
