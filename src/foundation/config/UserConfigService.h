#pragma once

#include "foundation/config/UserConfigKey.h"
#include "foundation/preferences/IPreferences.h"

/// The player's settings and counters, by UserConfigKey:
/// `UserConfigService::Instance()->GetBool(UserConfigKey::MusicOn)`. They live in whichever preferences store is the
/// instance; while there is none, reads give their defaults and writes are dropped. Any thread may use it.
class UserConfigService : public Vessa::IO::IPreferences {
public:
    /// Never null.
    static UserConfigService* Instance();

    bool HasKey(const std::string& key) const override;
    OptionalText FindString(const std::string& key) const override;
    void SetString(const std::string& key, const OptionalText& value) override;
    /// Unlike in the store, setting none clears the date.
    void SetDateTime(const std::string& key, std::optional<DateTime> value) override;
    void DeleteKey(const std::string& key) override;

private:
    void DeleteAll() override;
};
