/*
 * Holds one table of settings in memory for all threads and mirrors it in the preferences. Reads
 * and writes of the preferences are handed to the main thread's dispatcher, or run at once where
 * there is none. Data starts the first read, SetData replaces the table and saves it, and
 * TakeAnswer also records that a server replied.
 */
#include "bundles/BundleUpdateServiceConfiguration.h"

#include "engine/scene/Frame.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/UIThreadDispatcher.h"

#include <mutex>

namespace Vessa::WebService {
namespace {

// Guards the three variables below. It is not recursive, so it must be released before calling
// Load, Save or SetData, which lock it themselves.
std::mutex TableMutex;
/// Empty until the stored table has been read, which the main thread does when it is first asked for.
std::optional<Json> Table;
bool IsLoading = false;
bool FromServer = false;

/// The next launch in the process reads the stored table again, as a new process would.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    const std::lock_guard lock(TableMutex);
    Table.reset();
    IsLoading = false;
    FromServer = false;
});

}

BundleUpdateServiceConfiguration* BundleUpdateServiceConfiguration::Instance()
{
    static BundleUpdateServiceConfiguration instance;
    return &instance;
}

void BundleUpdateServiceConfiguration::Load() const
{
    {
        const std::lock_guard lock(TableMutex);
        // Only one read is pending at a time. The read clears the flag itself, so if it found
        // nothing, a later call may try again.
        if (std::exchange(IsLoading, true))
            return;
    }
    const auto read = [] {
        const auto preferences = IO::Preferences::Instance();
        Json stored = preferences ? preferences->GetHashtable(PrefKey) : Json();
        const std::lock_guard lock(TableMutex);
        IsLoading = false;
        // A reply that came meanwhile holds the newer table.
        if (!Table && !stored.IsNull())
            Table = std::move(stored);
    };
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->ExecuteOnMainThread(read);
    else
        read();
}

Json BundleUpdateServiceConfiguration::Data() const
{
    {
        const std::lock_guard lock(TableMutex);
        if (Table)
            return *Table;
    }
    // With a dispatcher the read is still queued, so this call usually answers null; without one
    // it has already run, and the second look finds its table.
    Load();
    const std::lock_guard lock(TableMutex);
    return Table.value_or(Json());
}

void BundleUpdateServiceConfiguration::SetData(const Json& table)
{
    {
        const std::lock_guard lock(TableMutex);
        Table = table;
    }
    Save();
}

void BundleUpdateServiceConfiguration::TakeAnswer(const Json& configs)
{
    {
        // Set even when the answer holds no table: the stored settings then stay, but the check
        // counts as answered.
        const std::lock_guard lock(TableMutex);
        FromServer = true;
    }
    if (configs.IsTable())
        SetData(configs);
}

bool BundleUpdateServiceConfiguration::IsFromServer() const
{
    const std::lock_guard lock(TableMutex);
    return FromServer;
}

void BundleUpdateServiceConfiguration::Save() const
{
    // The table is taken when this runs, not when it is queued, so after several quick changes the
    // newest is written.
    const auto write = [] {
        const auto preferences = IO::Preferences::Instance();
        if (!preferences)
            return;
        std::optional<Json> table;
        {
            const std::lock_guard lock(TableMutex);
            if (!Table)
                if (Json stored = preferences->GetHashtable(PrefKey); !stored.IsNull())
                    Table = std::move(stored);
            // Copied under the lock so that storing it does not hold up other threads.
            table = Table;
        }
        if (table)
            preferences->SetHashtable(PrefKey, *table);
        preferences->Save();
    };
    if (const auto dispatcher = Threading::UIThreadDispatcher::Instance())
        dispatcher->ExecuteOnMainThread(write);
    else
        write();
}

std::optional<Json> BundleUpdateServiceConfiguration::TryGetValue(const std::string& key) const
{
    const Json data = Data();
    // The pointer leads into the local copy, so the value is copied out before that goes away.
    if (const Json* value = data.Find(key))
        return *value;
    return std::nullopt;
}

Json BundleUpdateServiceConfiguration::GetValue(const std::string& key, Json defaultValue) const
{
    return TryGetValue(key).value_or(std::move(defaultValue));
}

}
