#pragma once

#include "foundation/preferences/PermanentInternalPreferences.h"

#include <functional>

namespace Vessa::IO {

class PreferencesDB;
class StoragePath;

/// The game's store of small settings and bookkeeping. Every write is on the disk when it returns, so Save has nothing
/// to do. After Close it reads as empty and drops writes. Any thread may use it.
class Preferences : public IPreferences {
public:
    explicit Preferences(const Ptr<ApplicationDetails>& appDetails);
    Preferences(const Preferences&) = delete;

    /// Opens a new store, which replaces the instance, and counts a launch. When the layout had to create the secure
    /// folder, the store is wiped.
    static Ptr<Preferences> Instantiate(const Ptr<StoragePath>& storagePath, const Ptr<ApplicationDetails>& appDetails);
    /// A plain store, which also replaces the instance: no launch is counted, and DeleteAll keeps nothing.
    static Ptr<Preferences> Instantiate(const Ptr<StoragePath>& storagePath);
    /// Empty before Instantiate.
    static Ptr<Preferences> Instance();
    static void Reset();
    /// Runs `change` with the preferences that it writes committed together when it returns: one wait for the disk
    /// in place of one a write. A change that throws leaves none of them written. Without a store it just runs.
    static void Together(const std::function<void()>& change);
    /// Whether a write would run now without waiting for the disk to take the last one; without a store, it would.
    static bool IsSynced();

    PermanentInternalPreferences& PermanentPreferences() { return _permanent; }
    ApplicationInternalPreferences& ApplicationPreferences() { return _application; }
    const Ptr<PreferencesDB>& GetImpl() const { return _database; }

    bool HasKey(const std::string& key) const override;
    OptionalText FindString(const std::string& key) const override;
    void SetString(const std::string& key, const OptionalText& value) override;
    void DeleteKey(const std::string& key) override;
    /// Keeps the permanent scope, and records the reset there, unless the store was made without its scopes.
    void DeleteAll() override;
    void Close() override;

private:
    const Ptr<PreferencesDB> _database;
    PermanentInternalPreferences _permanent;
    ApplicationInternalPreferences _application;
    bool _hasScopes = true;
};

}
