/*
 * Opens the social database and makes it available to the row operations. ConnectDB subscribes to
 * the connection's events, checks the file and connects; OnConnected then publishes the
 * connection, creates the tables and runs the caller's callback, in that order. OnDisconnected
 * withdraws the connection again.
 */
#include "social/orbly/OrblyDBConnection.h"

#include "data/DatabaseRepair.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "runtime/io/File.h"
#include "social/loopevent/EventRecords.h"
#include "social/orbly/CrossPromoRecords.h"
#include "social/orbly/IDataAccessObjectExtensionMethods.h"

namespace Vessa::Orbly {

OrblyDBConnection::OrblyDBConnection(std::string name)
{
    Name = std::move(name);
}

std::string OrblyDBConnection::Path() const
{
    return IO::StoragePath::Instance()->GetSecureDocumentPath(Name);
}

bool OrblyDBConnection::CheckDBExist()
{
    const std::string path = Path();
    // Comes before the existence test, so that a file moved away here counts as missing and a new
    // one is made in its place.
    SetAsideWhenDamaged(path);
    if (!File::Exists(path))
        CreateConnection(path)->Close();
    return dbExist;
}

Ptr<SQLite::ISQLiteConnection> OrblyDBConnection::CreateConnection(const std::string& path)
{
    auto connection = New<SQLite::SQLiteConnection>(path, false);
    connection->UseGameSettings();
    return connection;
}

void OrblyDBConnection::CreateDB()
{
    using namespace ::Orbly::Models::DB;
    // Runs at each connect, not just the first. A new record type needs its schema added here
    // before its rows can be stored.
    const auto& connection = Connection();
    // One commit for all the tables: each statement alone would wait for the disk, a few dozen times on a first start.
    connection->RunInTransaction([&] {
        connection->CreateTable(NewAppsPriority::Schema());
        connection->CreateTable(InitialQuest::Schema());
        connection->CreateTable(NewQuestStateRecord::Schema());
        connection->CreateTable(PlayerStateRecord::Schema());
        connection->CreateTable(EventInfo::Schema());
        connection->CreateTable(EventSchedule::Schema());
        connection->CreateTable(EventRank::Schema());
    });
}

void OrblyDBConnection::ConnectDB(std::function<void(const Ptr<SQLite::ISQLiteConnection>&)> callback)
{
    _callback = std::move(callback);
    // Subscribed before Connect, so the event it raises cannot be missed.
    _connected = Connected.Subscribe(this, &OrblyDBConnection::OnConnected);
    _disconnected = Disconnected.Subscribe(this, &OrblyDBConnection::OnDisconnected);
    CheckDBExist();
    Connect();
}

void OrblyDBConnection::OnConnected(const Ptr<SQLite::ISQLiteConnection>& connection)
{
    ::Orbly::Models::DB::IDataAccessObjectExtensionMethods::SetConnection(connection);
    // The tables have to exist before the callback, which brings up the managers that load from
    // them.
    CreateDB();
    if (_callback)
        _callback(connection);
}

void OrblyDBConnection::OnDisconnected()
{
    ::Orbly::Models::DB::IDataAccessObjectExtensionMethods::SetConnection(nullptr);
}

}
