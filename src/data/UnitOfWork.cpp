/*
 * Collects marks in three lists under one mutex, and Commit writes them out through the
 * connection. A row sits in one list at a time, so the marks of a row fold into a single
 * statement. The lists hold pointers, so a row is written with the values it has at commit.
 */
#include "data/UnitOfWork.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/Collections.h"

namespace Vessa::Data {

Ptr<SQLite::ISQLiteConnection> UnitOfWork::Connection() const
{
    const std::scoped_lock lock(_mutex);
    return _connection.Lock();
}

void UnitOfWork::SetConnection(const Ptr<SQLite::ISQLiteConnection>& connection)
{
    const std::scoped_lock lock(_mutex);
    _connection = connection;
}

void UnitOfWork::MarkNew(const Ptr<IDataAccessObject>& row)
{
    const std::scoped_lock lock(_mutex);
    if (Contains(_new, row) || Contains(_dirty, row))
        throw StateError("attempt to create {}, already exist", row->ToString());
    if (RemoveFirst(_deleted, row))
        throw StateError("attempt to re-create {}, already removed", row->ToString());
    _new.push_back(row);
}

// A new row needs no second mark, since its insert already carries later changes.
void UnitOfWork::MarkDirty(const Ptr<IDataAccessObject>& row)
{
    const std::scoped_lock lock(_mutex);
    if (Contains(_deleted, row))
        throw StateError("attempt to update {} after deleted", row->ToString());
    if (!Contains(_new, row) && !Contains(_dirty, row))
        _dirty.push_back(row);
}

void UnitOfWork::MarkDeleted(const Ptr<IDataAccessObject>& row)
{
    const std::scoped_lock lock(_mutex);
    if (Contains(_deleted, row))
        throw StateError("attempt to delete {} after deleted", row->ToString());
    // A row still waiting for its insert just loses that mark, and no delete is issued.
    if (RemoveFirst(_new, row))
        return;
    RemoveFirst(_dirty, row);
    _deleted.push_back(row);
}

void UnitOfWork::Commit()
{
    // The connection's lock comes first, as it does for a row that is saved inside a transaction.
    const auto connection = Connection();
    // Recursive, so this thread can lock the connection again inside the transaction.
    const auto connectionLock = connection ? connection->Lock() : std::unique_lock<std::recursive_mutex>();
    const std::scoped_lock lock(_mutex);
    // Tested before the connection, so an empty commit succeeds without one.
    if (_new.empty() && _dirty.empty() && _deleted.empty())
        return;
    if (!connection)
        throw StateError("The unit of work has no connection");

    connection->RunInTransaction([connection, created = _new, changed = _dirty, deleted = _deleted] {
        for (const auto& row : created)
            connection->Insert(*row);
        for (const auto& row : changed)
            connection->Update(*row);
        for (const auto& row : deleted)
            connection->Delete(*row);
    });
    // Reached only if the transaction did not throw, which keeps the marks for another try.
    _new.clear();
    _dirty.clear();
    _deleted.clear();
}

void UnitOfWork::Rollback()
{
    throw NotSupportedError("A unit of work cannot roll back");
}

}
