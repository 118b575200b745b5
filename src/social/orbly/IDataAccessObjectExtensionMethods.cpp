/*
 * Gives the row operations one shared, weakly held connection, which OrblyDBConnection sets on
 * connecting and clears on disconnecting. Each write first takes a strong pointer through
 * Connection, which keeps the connection object alive until the write ends, even if it is cleared
 * meanwhile. Without a connection nothing is written and the answer is false.
 */
#include "social/orbly/IDataAccessObjectExtensionMethods.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/threading/UIThreadDispatcher.h"

#include <mutex>

namespace Orbly::Models::DB {
namespace {

struct Held {
    std::mutex Lock;
    WeakPtr<SQLite::ISQLiteConnection> Connection;
};

// Never destroyed, so late calls during exit still find a valid mutex.
Held& Current()
{
    static auto* held = new Held;
    return *held;
}

}

Ptr<SQLite::ISQLiteConnection> IDataAccessObjectExtensionMethods::Connection()
{
    std::lock_guard lock(Current().Lock);
    // Null both when nothing was set and when the last owner has let the connection go.
    return Current().Connection.lock();
}

void IDataAccessObjectExtensionMethods::SetConnection(const Ptr<SQLite::ISQLiteConnection>& connection)
{
    std::lock_guard lock(Current().Lock);
    Current().Connection = connection;
}

bool IDataAccessObjectExtensionMethods::Create(SQLite::MappedRow& row)
{
    const auto connection = Connection();
    if (!connection)
        return false;
    const auto lock = connection->Lock();
    return connection->Insert(row) > 0;
}

bool IDataAccessObjectExtensionMethods::Save(const SQLite::MappedRow& row)
{
    const auto connection = Connection();
    return connection && connection->Update(row) > 0;
}

bool IDataAccessObjectExtensionMethods::Remove(const SQLite::MappedRow& row)
{
    const auto connection = Connection();
    return connection && connection->Delete(row) > 0;
}

void IDataAccessObjectExtensionMethods::InvokeOnMainThread(const SQLite::MappedRow&, std::function<void()> action)
{
    Vessa::Threading::UIThreadDispatcher::Instance()->InvokeOrEnqueueOnMainThread(std::move(action));
}

}
