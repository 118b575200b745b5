/*
 * Puts one game-wide store in front of a PreferencesDB, to which reads and writes are forwarded.
 * The two scopes write their bookkeeping back through this same object, so the database has to be
 * open before either runs its launch step; the constructor sees to that. Instantiate then does the
 * launch work inside one transaction.
 */
#include "foundation/preferences/Preferences.h"

#include "foundation/common/InstanceSlot.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/PreferencesDB.h"

namespace Vessa::IO {

Preferences::Preferences(const Ptr<ApplicationDetails>& appDetails)
    : _database(New<PreferencesDB>()), _permanent(*this, appDetails), _application(*this, appDetails)
{
    _database->OpenOrCreate();
}

Ptr<Preferences> Preferences::Instantiate(const Ptr<StoragePath>& storagePath,
                                          const Ptr<ApplicationDetails>& appDetails)
{
    auto store = InstanceSlot<Preferences>::Set(New<Preferences>(appDetails));
    // One commit in place of some forty.
    store->_database->BeginTransaction();
    // The permanent scope counts the launch before a possible wipe, so DeleteAll carries the new
    // values over. The application scope runs after it, or its fresh entries would be wiped.
    store->_permanent.RunAtLaunch();
    if (storagePath->IsSecureDocumentPathMissingAtStart())
        store->DeleteAll();
    store->_application.RunAtLaunch();
    store->_database->EndTransaction();
    return store;
}

Ptr<Preferences> Preferences::Instantiate(const Ptr<StoragePath>& /*storagePath*/)
{
    auto store = New<Preferences>(nullptr);
    // This store's scopes were built without application details, so DeleteAll must not go through
    // them.
    store->_hasScopes = false;
    return InstanceSlot<Preferences>::Set(std::move(store));
}

Ptr<Preferences> Preferences::Instance()
{
    return InstanceSlot<Preferences>::Get();
}

void Preferences::Reset()
{
    InstanceSlot<Preferences>::Set(nullptr);
}

void Preferences::Together(const std::function<void()>& change)
{
    const auto store = Instance();
    if (!store || !store->_database)
        return change();
    store->_database->RunInTransaction(change);
}

bool Preferences::IsSynced()
{
    const auto store = Instance();
    return !store || !store->_database || store->_database->IsSynced();
}

bool Preferences::HasKey(const std::string& key) const
{
    return _database->HasKey(key);
}

OptionalText Preferences::FindString(const std::string& key) const
{
    return _database->FindString(key);
}

void Preferences::SetString(const std::string& key, const OptionalText& value)
{
    _database->SetString(key, value);
}

void Preferences::DeleteKey(const std::string& key)
{
    _database->DeleteKey(key);
}

void Preferences::DeleteAll()
{
    if (!_hasScopes)
        return _database->DeleteAll();
    // The order matters: the backup has to read its entries before the rows go, and the reset is
    // recorded last so that the deletion does not take it away.
    _permanent.Backup();
    _database->DeleteAll();
    _permanent.Restore();
    _permanent.ApplicationReset();
}

void Preferences::Close()
{
    _database->Close();
}

}
