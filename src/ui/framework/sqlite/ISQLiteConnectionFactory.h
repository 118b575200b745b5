#pragma once

#include "runtime/Object.h"
#include "runtime/Ptr.h"

#include <string>

namespace SQLite {
class ISQLiteConnection;
}

namespace Corvane::Bindwell::Plugins::Sqlite::Vantor {

/// Opens connections for the view framework's applications. The game opens its own databases through its database
/// manager and loads no factory.
class ISQLiteConnectionFactory {
public:
    virtual ~ISQLiteConnectionFactory() = default;
    /// A new connection to the file at `address`.
    virtual Ptr<SQLite::ISQLiteConnection> Create(const std::string& address) = 0;
};

}
