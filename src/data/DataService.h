#pragma once

#include "foundation/sqlite/ISQLiteConnection.h"
#include "runtime/Routine.h"

namespace Korrin::Services {

/// Holds a connection for a preload that has nothing to read. Nothing in the game uses it.
class DataService : public Object {
public:
    const Ptr<SQLite::ISQLiteConnection>& Connection() const { return _connection; }
    void SetConnection(Ptr<SQLite::ISQLiteConnection> connection) { _connection = std::move(connection); }

    /// Ends at its first step, having yielded nothing.
    Routine Preload();

private:
    Ptr<SQLite::ISQLiteConnection> _connection;
};

}
