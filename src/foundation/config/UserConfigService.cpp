/*
 * Passes reads and writes of the player's settings on to the current preferences store. The store
 * is looked up at each call and not kept, so a store that is set or replaced later is used from
 * the next call on.
 */
#include "foundation/config/UserConfigService.h"

#include "foundation/preferences/Preferences.h"

using Vessa::IO::Preferences;

UserConfigService* UserConfigService::Instance()
{
    static auto* instance = new UserConfigService;
    return instance;
}

bool UserConfigService::HasKey(const std::string& key) const
{
    const auto store = Preferences::Instance();
    return store && store->HasKey(key);
}

OptionalText UserConfigService::FindString(const std::string& key) const
{
    const auto store = Preferences::Instance();
    return store ? store->FindString(key) : OptionalText();
}

void UserConfigService::SetString(const std::string& key, const OptionalText& value)
{
    if (const auto store = Preferences::Instance())
        store->SetString(key, value);
}

void UserConfigService::SetDateTime(const std::string& key, std::optional<DateTime> value)
{
    // The base version is named explicitly, since a plain call would come back to this override
    // without end.
    if (value)
        IPreferences::SetDateTime(key, value);
    else
        SetString(key, "");
}

void UserConfigService::DeleteKey(const std::string& key)
{
    if (const auto store = Preferences::Instance())
        store->DeleteKey(key);
}

void UserConfigService::DeleteAll()
{
    if (const auto store = Preferences::Instance())
        store->DeleteAll();
}
