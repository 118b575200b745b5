#pragma once

#include "ui/framework/sqlite/ISQLiteConnectionFactory.h"

namespace Corvane::Bindwell::Plugins::Sqlite {

namespace Vantor {

/// Opens each file with its dates kept as text.
class BnxVantorSQLiteConnectionFactory final : public Object, public ISQLiteConnectionFactory {
public:
    Ptr<SQLite::ISQLiteConnection> Create(const std::string& address) override;
};

}

/// The SQLite plug-in, which registers one factory as `ISQLiteConnectionFactory` when it is first loaded. The set-up
/// does not add it to the plug-ins; `EnsureLoaded` adds it and loads it once.
class PluginLoader {
public:
    static constexpr auto PluginName = "Sqlite";
    static void EnsureLoaded();
};

}
