#pragma once

#include "data/SQLiteDatabaseManager.h"

#include <functional>

namespace Vessa::Orbly {

/// The social services' database, made empty beside the save when missing: nothing of it ships with the game, so
/// connecting never copies a shipped file, and nothing is attached to it. Main thread only.
class OrblyDBConnection : public Data::SQLiteDatabaseManager {
public:
    explicit OrblyDBConnection(std::string name);

    /// Makes an empty database file when there is none; a damaged one is first set aside, for all it holds is
    /// fetched from the server again.
    bool CheckDBExist();
    /// Creates the missing tables and columns, in one transaction.
    void CreateDB();
    /// Connects; once the tables are there, the rows' connection is this one and `callback` runs. A disconnection
    /// takes the rows' connection away again. A second call replaces the first one's callback.
    void ConnectDB(std::function<void(const Ptr<SQLite::ISQLiteConnection>&)> callback);

protected:
    Ptr<SQLite::ISQLiteConnection> CreateConnection(const std::string& path) override;

private:
    std::string Path() const;
    void OnConnected(const Ptr<SQLite::ISQLiteConnection>& connection);
    void OnDisconnected();

    bool dbExist = true;
    std::function<void(const Ptr<SQLite::ISQLiteConnection>&)> _callback;
    Subscription _connected;
    Subscription _disconnected;
};

}
