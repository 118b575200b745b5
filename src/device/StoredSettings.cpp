/*
 * Keeps the settings as one JSON table in memory, backed by a file in the data folder. Reads and
 * writes go through With, which takes the lock and loads the file when the path differs from the
 * one last loaded. Changes only set a flag; Save writes the file, and also runs on a pause change,
 * on quitting and at shutdown.
 */
#include "device/StoredSettings.h"

#include "device/Device.h"
#include "engine/Application.h"
#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/formats/Json.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

#include <mutex>

namespace {

struct Store {
    std::mutex Mutex;
    std::string Path;
    Json Values = Json::Table();
    bool IsChanged = false;
};

/// The next save writes over a file that cannot be read, so it is kept beside, for support to look at.
void KeepDamaged(const std::string& path)
{
    // Earlier copies are not written over: the first is settings_crash.json, the next
    // settings_crash_2.json, then settings_crash_3.json.
    std::string kept = Path::Join(Path::DirectoryName(path), "settings_crash.json");
    for (int number = 2; File::Exists(kept); ++number)
        kept = Path::Join(Path::DirectoryName(path), fmt::format("settings_crash_{}.json", number));
    try {
        File::Copy(path, kept);
    } catch (const Error& error) {
        Log::Warning("The damaged settings cannot be kept: {}", error.what());
    }
}

Json ReadTable(const std::string& path)
{
    if (!File::Exists(path))
        return Json::Table();
    try {
        if (Json values = Json::Parse(File::ReadAllText(path)); values.IsTable())
            return values;
        Log::Warning("The stored settings are not a table");
    } catch (const Error& error) {
        Log::Warning("The stored settings cannot be read: {}", error.what());
    }
    KeepDamaged(path);
    return Json::Table();
}

Store& TheStore()
{
    // The first use also hooks up the saves, once. The store is never destroyed, so a late save
    // still finds it.
    static auto& store = []() -> Store& {
        Application::PauseChanged.Add([](bool) { StoredSettings::Save(); });
        Application::Quitting.Add(StoredSettings::Save);
        return *new Store;
    }();
    return store;
}

/// A new launch reads the file again, as a new process would.
const FrameHook forgetHook(FramePhase::Shutdown, [] {
    // Saved before the path is cleared, since with an empty path With would read the file again
    // and drop unsaved changes. It also comes before the lock, which Save takes itself.
    StoredSettings::Save();
    Store& store = TheStore();
    std::lock_guard lock(store.Mutex);
    store.Path.clear();
});

/// Runs the work on the settings of the present data folder, under the lock.
auto With(auto work)
{
    Store& store = TheStore();
    std::lock_guard lock(store.Mutex);
    if (auto path = Path::Join(Device::PersistentDataFolder(), "settings.json"); path != store.Path) {
        store.Values = ReadTable(path);
        store.Path = std::move(path);
        store.IsChanged = false;
    }
    // The work must not call With again, directly or through Get, Set or Save: the mutex is not
    // recursive.
    return work(store);
}

Json Get(const std::string& key)
{
    return With([&](const Store& store) { return store.Values[key]; });
}

void Set(const std::string& key, const Json& value)
{
    With([&](Store& store) {
        store.Values.Set(key, value);
        store.IsChanged = true;
    });
}

}

bool StoredSettings::HasKey(const std::string& key)
{
    return !Get(key).IsNull();
}

int StoredSettings::GetInt(const std::string& key, int defaultValue)
{
    const Json value = Get(key);
    // A value of another kind counts as unset: a stored text "5" gives the default, not 5.
    return value.IsNumber() ? value.AsInt() : defaultValue;
}

float StoredSettings::GetFloat(const std::string& key, float defaultValue)
{
    const Json value = Get(key);
    return value.IsNumber() ? value.AsFloat() : defaultValue;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& defaultValue)
{
    return Get(key).AsText().Or(defaultValue);
}

void StoredSettings::SetInt(const std::string& key, int value)
{
    Set(key, value);
}

void StoredSettings::SetFloat(const std::string& key, float value)
{
    Set(key, value);
}

void StoredSettings::SetString(const std::string& key, const std::string& value)
{
    Set(key, value);
}

void StoredSettings::DeleteKey(const std::string& key)
{
    // With |= an earlier unsaved change stays marked when the key was not there to remove.
    With([&](Store& store) { store.IsChanged |= store.Values.Remove(key); });
}

void StoredSettings::DeleteAll()
{
    With([](Store& store) {
        store.Values = Json::Table({{DeviceIdKey, store.Values[DeviceIdKey]}});
        store.IsChanged = true;
    });
}

void StoredSettings::Save()
{
    try {
        With([](Store& store) {
            // The file holds the device's id and the purchases that are paid for and not yet delivered.
            if (store.IsChanged)
                File::WriteAllTextSynced(store.Path, store.Values.Serialize(Json::Layout::Indented));
            // Reached only when the write did not throw, so after a failure the flag stays set and
            // the next save tries again.
            store.IsChanged = false;
        });
    } catch (const Error& error) {
        Log::Warning("The stored settings cannot be saved: {}", error.what());
    }
}
