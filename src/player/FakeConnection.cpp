/*
 * Queues transactions without running them and looks up the live connection for table queries.
 */
#include "player/FakeConnection.h"

#include "data/DatabaseManager.h"
#include "kits/binding/ServiceContainer.h"

void FakeConnection::RunInTransaction(std::function<void()> action)
{
    // The mutex is recursive, so a thread that already holds Lock may queue more.
    const auto lock = Lock();
    CallBackList.push_back(std::move(action));
}

Ptr<SQLite::ISQLiteConnection> FakeConnection::ConnectionForTable(const SQLite::TableMapping&,
                                                                  const std::source_location&)
{
    // Resolved on each call, so a database that connects later is found.
    const auto manager = ServiceContainer::TryResolve<DatabaseManager>();
    if (!manager || !manager->IsConnected())
        Fail();
    return manager->Connection();
}

void FakeConnection::Fail()
{
    throw NotSupportedError("The database is not connected");
}
