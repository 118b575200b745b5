#pragma once

#include <string>

/// The device's own small key-value store, "settings.json" in the data folder; the game's preferences are another.
/// Changes reach the disk on Save, on a pause and on quitting, synced, since the file holds the purchases that are paid
/// for and not yet delivered. A file that cannot be read is kept as "settings_crash.json" and the store starts empty.
/// A value of another kind reads as the default. Any thread may use it, and nothing throws.
namespace StoredSettings {

inline constexpr auto DeviceIdKey = "device_id";

bool HasKey(const std::string& key);
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = {});

void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
/// Keeps the device's id.
void DeleteAll();

void Save();

}
