#include "bundles/BundleUpdateServiceConfiguration.h"

#include "foundation/preferences/Preferences.h"

#include <mutex>

namespace Vessa::WebService {
namespace {

std::mutex TableMutex;
std::optional<Json> Table;

}

BundleUpdateServiceConfiguration* BundleUpdateServiceConfiguration::Instance()
{
    static BundleUpdateServiceConfiguration instance;
    return &instance;
}

Json BundleUpdateServiceConfiguration::Data() const
{
    const std::lock_guard lock(TableMutex);
    if (!Table) {
        const auto preferences = IO::Preferences::Instance();
        Table = preferences ? preferences->GetHashtable(PrefKey) : Json();
    }
    return *Table;
}

void BundleUpdateServiceConfiguration::SetData(const Json& table)
{
    const std::lock_guard lock(TableMutex);
    Table = table;
    if (const auto preferences = IO::Preferences::Instance())
        preferences->SetHashtable(PrefKey, table);
}

std::optional<Json> BundleUpdateServiceConfiguration::TryGetValue(const std::string& key) const
{
    const Json data = Data();
    if (const Json* value = data.Find(key))
        return *value;
    return std::nullopt;
}

Json BundleUpdateServiceConfiguration::GetValue(const std::string& key, Json defaultValue) const
{
    return TryGetValue(key).value_or(std::move(defaultValue));
}

}
