#pragma once

#include "foundation/preferences/IPreferences.h"
#include "runtime/Ptr.h"

namespace Vessa {
class ApplicationDetails;
}

namespace Vessa::IO {

/// What the store knows of the installation itself, under keys with one prefix. It is a part of its store.
class ApplicationInternalPreferences {
public:
    static constexpr auto PrefKeyEditDay = "edit_day";
    static constexpr auto PrefKeyFirstInstalledDateTime = "first_install_datetime";
    static constexpr auto PrefKeyFirstInstalledApplicationVersion = "first_install_app_version";
    static constexpr auto PrefKeyFirstInstalledBuildVersion = "first_install_build_version";
    static constexpr auto PrefKeyFirstInstalledBundleVersionCode = "first_install_bundle_version_code";
    static constexpr auto PrefKeyLastInstalledDateTime = "last_install_datetime";
    static constexpr auto PrefKeyLastInstalledApplicationVersion = "last_install_app_version";
    static constexpr auto PrefKeyLastInstalledBuildVersion = "last_install_build_version";
    static constexpr auto PrefKeyLastInstalledBundleVersionCode = "last_install_bundle_version_code";
    static constexpr auto PrefKeyLastLaunchDateTime = "last_launch_datetime";
    static constexpr auto PrefKeyLaunchCount = "launch_count";
    static constexpr auto PrefKeyLastCloudBackupDateTime = "last_cloud_backup_datetime";
    /// The bundle service's own key, without the prefix.
    static constexpr auto PrefKeyBusLastAppVersion = "bus_last_app_version";

    ApplicationInternalPreferences(IPreferences& preferences, Ptr<ApplicationDetails> appDetails,
                                   std::string keyPrefix = "application:");

    /// Set by RunAtLaunch. A first launch counts as a change of version.
    bool IsAppVersionChanged = false;
    bool IsNewlyInstalled = false;

    /// A developer's shift of the date, in days.
    int EditDay() const { return _preferences.GetInt(Key(PrefKeyEditDay)); }
    void SetEditDay(int days) { _preferences.SetInt(Key(PrefKeyEditDay), days); }
    int LaunchCount() const { return _preferences.GetInt(Key(PrefKeyLaunchCount)); }
    void SetLaunchCount(int count) { _preferences.SetInt(Key(PrefKeyLaunchCount), count); }

    /// All dates are local.
    std::optional<DateTime> FirstInstalledDateTime() const
    {
        return _preferences.GetDateTime(Key(PrefKeyFirstInstalledDateTime));
    }
    void SetFirstInstalledDateTime(DateTime date)
    {
        _preferences.SetDateTime(Key(PrefKeyFirstInstalledDateTime), date);
    }
    std::string FirstInstalledApplicationVersion() const
    {
        return _preferences.GetString(Key(PrefKeyFirstInstalledApplicationVersion));
    }
    std::string FirstInstalledBuildVersion() const
    {
        return _preferences.GetString(Key(PrefKeyFirstInstalledBuildVersion));
    }
    int FirstInstalledBundleVersionCode() const
    {
        return _preferences.GetInt(Key(PrefKeyFirstInstalledBundleVersionCode));
    }

    /// These keep their first answer, so after an update they tell of the version before it for the whole run.
    std::optional<DateTime> LastInstalledDateTime() const
    {
        return CachedDate(_lastInstalledDateTime, PrefKeyLastInstalledDateTime);
    }
    std::string LastInstalledApplicationVersion() const
    {
        return CachedText(_lastInstalledApplicationVersion, PrefKeyLastInstalledApplicationVersion);
    }
    std::string LastInstalledBuildVersion() const
    {
        return CachedText(_lastInstalledBuildVersion, PrefKeyLastInstalledBuildVersion);
    }
    int LastInstalledBundleVersionCode() const;
    std::optional<DateTime> LastLaunchDateTime() const
    {
        return CachedDate(_lastLaunchDateTime, PrefKeyLastLaunchDateTime);
    }

    std::optional<DateTime> LastCloudBackupDateTime() const
    {
        return _preferences.GetDateTime(Key(PrefKeyLastCloudBackupDateTime));
    }
    void SetLastCloudBackupDateTime(std::optional<DateTime> date)
    {
        _preferences.SetDateTime(Key(PrefKeyLastCloudBackupDateTime), date);
    }
    /// Notes that backing up has begun on this installation while no backup has been made yet.
    void ClearLastCloudBackupDateTime() { _preferences.SetString(Key(PrefKeyLastCloudBackupDateTime), ""); }
    bool IsLastCloudBackupPreferenceInited() const { return _preferences.HasKey(Key(PrefKeyLastCloudBackupDateTime)); }

    /// With their prefix.
    std::vector<std::string> DefinedPreferenceKeys() const;
    /// Counts a launch, and notes a new installation or version.
    void RunAtLaunch();
    /// A table of the defined keys that the store has: counts as numbers, the rest as texts. Restore writes it back,
    /// once.
    Json Backup();
    void Restore();

protected:
    std::string Key(const char* name) const { return _keyPrefix + name; }
    /// The cache's date, or the stored one, which it then keeps; a write leaves the cache alone.
    std::optional<DateTime> CachedDate(std::optional<DateTime>& cache, const char* name) const;

    IPreferences& _preferences;

private:
    void MigrateFromEarlierVersions();
    void RecordFirstInstall(DateTime now, const std::string& version, const std::string& build, int bundleVersionCode);
    void RecordNewVersion(DateTime now);
    std::string CachedText(OptionalText& cache, const char* name) const;

    Ptr<ApplicationDetails> _appDetails;
    std::string _keyPrefix;
    Json _backupData = Json::Table();
    mutable std::optional<DateTime> _lastInstalledDateTime;
    mutable std::optional<DateTime> _lastLaunchDateTime;
    mutable OptionalText _lastInstalledApplicationVersion;
    mutable OptionalText _lastInstalledBuildVersion;
    mutable int _lastInstalledBundleVersionCode = 0;
};

}
