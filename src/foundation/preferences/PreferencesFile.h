#pragma once

#include "foundation/preferences/IPreferences.h"

namespace Vessa::IO {

/// Preferences as older versions kept them: one JSON table in "playerPrefs.txt", held in memory until Save.
class PreferencesFile : public IPreferences {
public:
    static constexpr auto FileName = "playerPrefs.txt";

    /// The path is relative to the secure documents folder. A missing or unreadable file opens as empty.
    void OpenOrCreate(const std::string& path = FileName);
    const std::vector<Json::Member>& Entries() const { return _table.Members(); }

    bool HasKey(const std::string& key) const override { return _table.Contains(key); }
    OptionalText FindString(const std::string& key) const override;
    /// Here a stored value that is no number reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    void SetString(const std::string& key, const OptionalText& value) override { _table.Set(key, value); }
    void SetInt(const std::string& key, int value) override { _table.Set(key, value); }
    void SetFloat(const std::string& key, float value) override { _table.Set(key, value); }
    void DeleteKey(const std::string& key) override { _table.Remove(key); }
    void DeleteAll() override { _table = Json::Table(); }
    /// Always to FileName. A failure is only traced.
    void Save() override;

private:
    Json _table = Json::Table();
};

}
