/*
 * Opens SQLite connections and offers their factory as a plug-in. EnsureLoaded needs a registered
 * plug-in manager; it adds the loader if the name is not there yet and then has the manager load
 * it, which registers the factory.
 */
#include "ui/framework/sqlite/BnxVantorSQLiteConnectionFactory.h"

#include "foundation/sqlite/SQLiteConnection.h"
#include "kits/binding/PluginManager.h"
#include "kits/binding/ServiceContainer.h"

namespace Corvane::Bindwell::Plugins::Sqlite {

Ptr<SQLite::ISQLiteConnection> Vantor::BnxVantorSQLiteConnectionFactory::Create(const std::string& address)
{
    return New<SQLite::SQLiteConnection>(address, false);
}

void PluginLoader::EnsureLoaded()
{
    const auto plugins = ServiceContainer::Resolve<PluginManager>();
    if (!plugins->Has(PluginName)) {
        plugins->Add(PluginName, [] {
            ServiceContainer::Register<Vantor::ISQLiteConnectionFactory>(
                New<Vantor::BnxVantorSQLiteConnectionFactory>());
        });
    }
    plugins->EnsureLoaded(PluginName);
}

}
