/*
 * Keeps the launch count and the first and last installed versions in the preference store, under
 * prefixed keys. RunAtLaunch drives it: it takes over an older installation's record, counts the
 * launch, and compares the stored version with the running one before overwriting it. Values read
 * through the caches outlast such a write, so the order of reading and recording matters. Backup
 * and Restore carry the keys of one table through a Json held in the object.
 */
#include "foundation/preferences/ApplicationInternalPreferences.h"

#include "foundation/config/ApplicationDetails.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"

#include <mutex>

namespace Vessa::IO {

namespace {

using Scope = ApplicationInternalPreferences;

// A row pairs a key, without its prefix, with the way Backup reads it: GetInt for a number,
// GetString for the rest, dates included. A key without a row is left out of the backup and of
// DefinedPreferenceKeys.
struct DefinedKey {
    const char* Name;
    bool IsNumber;
};

constexpr DefinedKey DefinedKeys[] = {
    {Scope::PrefKeyEditDay, true},
    {Scope::PrefKeyFirstInstalledDateTime, false},
    {Scope::PrefKeyFirstInstalledApplicationVersion, false},
    {Scope::PrefKeyFirstInstalledBuildVersion, false},
    {Scope::PrefKeyFirstInstalledBundleVersionCode, true},
    {Scope::PrefKeyLastInstalledDateTime, false},
    {Scope::PrefKeyLastInstalledApplicationVersion, false},
    {Scope::PrefKeyLastInstalledBuildVersion, false},
    {Scope::PrefKeyLastInstalledBundleVersionCode, true},
    {Scope::PrefKeyLastLaunchDateTime, false},
    {Scope::PrefKeyLaunchCount, true},
    {Scope::PrefKeyLastCloudBackupDateTime, false},
};

// The caches are read by workers too.
std::mutex cacheMutex;

}

// Only the reference to the store is kept, so the store must outlive this object.
ApplicationInternalPreferences::ApplicationInternalPreferences(IPreferences& preferences,
                                                               Ptr<ApplicationDetails> appDetails,
                                                               std::string keyPrefix)
    : _preferences(preferences), _appDetails(std::move(appDetails)), _keyPrefix(std::move(keyPrefix))
{
}

int ApplicationInternalPreferences::LastInstalledBundleVersionCode() const
{
    std::lock_guard lock(cacheMutex);
    // Here 0 means not read yet, so while the store gives 0 each call asks it again.
    if (_lastInstalledBundleVersionCode == 0)
        _lastInstalledBundleVersionCode = _preferences.GetInt(Key(PrefKeyLastInstalledBundleVersionCode));
    return _lastInstalledBundleVersionCode;
}

std::vector<std::string> ApplicationInternalPreferences::DefinedPreferenceKeys() const
{
    std::vector<std::string> keys;
    for (const auto& defined : DefinedKeys)
        keys.push_back(Key(defined.Name));
    return keys;
}

void ApplicationInternalPreferences::RunAtLaunch()
{
    if (LaunchCount() == 0)
        MigrateFromEarlierVersions();

    const DateTime now = Clock::Now();
    SetLaunchCount(LaunchCount() + 1);
    // A fresh installation goes from 0 to 1 and enters here. One taken over by
    // MigrateFromEarlierVersions goes from 0 to 1 there and to 2 above, so it keeps its migrated
    // first version and is not marked as newly installed.
    if (LaunchCount() == 1) {
        RecordFirstInstall(now, _appDetails->ApplicationVersion, _appDetails->BuildVersion,
                           _appDetails->BundleVersionCode);
        IsAppVersionChanged = IsNewlyInstalled = true;
    }

    LastInstalledDateTime(); // caches the date from before this launch
    // A new bundle version code is enough: version "1.2" going from code 7 to 8 is recorded, while
    // a change of the build version alone is not.
    if (LastInstalledApplicationVersion() != _appDetails->ApplicationVersion ||
        LastInstalledBundleVersionCode() != _appDetails->BundleVersionCode)
        RecordNewVersion(now);
    _preferences.SetDateTime(Key(PrefKeyLastLaunchDateTime), now);
}

// An installation from before this bookkeeping left "version@build#code" behind, and counts as launched once. Only the
// parts that it holds are taken: "1.0#5" gives the build "5" and no bundle version code.
void ApplicationInternalPreferences::MigrateFromEarlierVersions()
{
    // Read without Key, since this entry has no prefix. When it is empty the launch count stays 0,
    // and RunAtLaunch goes on to treat this as a first launch.
    const auto lastVersion = _preferences.GetString(PrefKeyBusLastAppVersion);
    if (lastVersion.empty())
        return;
    const auto parts = Strings::SplitAny(lastVersion, "@#");
    SetLaunchCount(LaunchCount() + 1);
    SetFirstInstalledDateTime(Clock::Now());
    // For "1.0@5#7" the parts are "1.0", "5" and "7", which fill all three keys; a third part that
    // is not a number is stored as 0.
    _preferences.SetString(Key(PrefKeyFirstInstalledApplicationVersion), parts[0]);
    if (parts.size() >= 2)
        _preferences.SetString(Key(PrefKeyFirstInstalledBuildVersion), parts[1]);
    if (parts.size() > 2)
        _preferences.SetInt(Key(PrefKeyFirstInstalledBundleVersionCode), TryParseInt(parts[2]).value_or(0));
}

void ApplicationInternalPreferences::RecordFirstInstall(DateTime now, const std::string& version,
                                                        const std::string& build, int bundleVersionCode)
{
    SetFirstInstalledDateTime(now);
    _preferences.SetString(Key(PrefKeyFirstInstalledApplicationVersion), version);
    _preferences.SetString(Key(PrefKeyFirstInstalledBuildVersion), build);
    _preferences.SetInt(Key(PrefKeyFirstInstalledBundleVersionCode), bundleVersionCode);
}

// Writes to the store alone. The caches stay as they are, so LastInstalledApplicationVersion, read
// just before in RunAtLaunch, goes on giving the earlier version.
void ApplicationInternalPreferences::RecordNewVersion(DateTime now)
{
    _preferences.SetDateTime(Key(PrefKeyLastInstalledDateTime), now);
    _preferences.SetString(Key(PrefKeyLastInstalledApplicationVersion), _appDetails->ApplicationVersion);
    _preferences.SetString(Key(PrefKeyLastInstalledBuildVersion), _appDetails->BuildVersion);
    _preferences.SetInt(Key(PrefKeyLastInstalledBundleVersionCode), _appDetails->BundleVersionCode);
    IsAppVersionChanged = true;
}

Json ApplicationInternalPreferences::Backup()
{
    _backupData = Json::Table();
    for (const auto& defined : DefinedKeys) {
        const auto key = Key(defined.Name);
        // An absent key is skipped, so that Restore does not create it with an empty or zero
        // value.
        if (_preferences.HasKey(key))
            _backupData.Set(key, defined.IsNumber ? Json(_preferences.GetInt(key)) : Json(_preferences.GetString(key)));
    }
    return _backupData;
}

void ApplicationInternalPreferences::Restore()
{
    // Taking the table out leaves an empty one, so a second call writes nothing until the next
    // Backup. Keys that are not in the table keep their present values.
    const Json backup = std::exchange(_backupData, Json::Table());
    for (const auto& [key, value] : backup.Members())
        _preferences.SetString(key, value.ToString());
}

std::optional<DateTime> ApplicationInternalPreferences::CachedDate(std::optional<DateTime>& cache,
                                                                   const char* name) const
{
    std::lock_guard lock(cacheMutex);
    // A date that the store lacks leaves the cache empty, so the next call looks again; a date
    // once found is kept.
    if (!cache)
        cache = _preferences.GetDateTime(Key(name));
    return cache;
}

std::string ApplicationInternalPreferences::CachedText(OptionalText& cache, const char* name) const
{
    std::lock_guard lock(cacheMutex);
    // The store is read with the lock held, so two threads cannot fill the cache at once.
    // cacheMutex is not recursive: nothing called here may come back to a cached getter.
    if (!cache)
        cache = _preferences.GetString(Key(name));
    return *cache;
}

}
