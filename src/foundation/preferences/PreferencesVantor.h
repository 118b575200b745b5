/*
 * Forwards preferences to the device's StoredSettings and keeps no state of its own, so every
 * instance works on the same entries. Numbers use the typed calls of the settings, while dates and
 * JSON values still pass through SetString as texts.
 */
#pragma once

#include "device/StoredSettings.h"
#include "foundation/preferences/IPreferences.h"

namespace Vessa::IO {

/// Preferences in the device's stored settings.
class PreferencesVantor : public IPreferences {
public:
    bool HasKey(const std::string& key) const override { return StoredSettings::HasKey(key); }
    OptionalText FindString(const std::string& key) const override
    {
        // The key is checked first because the settings return a plain text, which could not show
        // that the entry is missing.
        return HasKey(key) ? OptionalText(StoredSettings::GetString(key)) : OptionalText();
    }
    int GetInt(const std::string& key, int defaultValue = 0) const override
    {
        return StoredSettings::GetInt(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0) const override
    {
        return StoredSettings::GetFloat(key, defaultValue);
    }
    void SetString(const std::string& key, const OptionalText& value) override
    {
        // The settings take a plain text, so an absent value is passed on as an empty one.
        StoredSettings::SetString(key, value.OrEmpty());
    }
    void SetInt(const std::string& key, int value) override { StoredSettings::SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { StoredSettings::SetFloat(key, value); }
    void DeleteKey(const std::string& key) override { StoredSettings::DeleteKey(key); }
    void DeleteAll() override { StoredSettings::DeleteAll(); }
    void Save() override { StoredSettings::Save(); }
};

}
