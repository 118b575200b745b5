/*
 * Holds the preferences as one JSON table in memory: opening fills it, reads and writes touch only
 * the table, and Save writes it out whole. Changes made since the last Save are not in the file.
 */
#include "foundation/preferences/PreferencesFile.h"

#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"

namespace Vessa::IO {

void PreferencesFile::OpenOrCreate(const std::string& path)
{
    // Emptied first, so that a missing or broken file does not leave the entries of an earlier
    // one.
    DeleteAll();
    const std::string fullPath = StoragePath::Instance()->GetSecureDocumentPath(path);
    if (!File::Exists(fullPath))
        return;
    try {
        if (Json content = Json::Parse(File::ReadAllText(fullPath)); content.IsTable())
            _table = std::move(content);
    } catch (const Error& error) {
        Log::Warning("PreferencesFile: nothing read from {}: {}", path, error.what());
    }
}

OptionalText PreferencesFile::FindString(const std::string& key) const
{
    const Json& value = _table[key];
    // A JSON null reads as absent; a value kept as a number comes back as text.
    return value.IsNull() ? OptionalText() : OptionalText(value.ToString());
}

int PreferencesFile::GetInt(const std::string& key, int defaultValue) const
{
    // With a default of 5, a stored "abc" gives 5, where the base class would give 0.
    return TryParseInt(GetString(key)).value_or(defaultValue);
}

float PreferencesFile::GetFloat(const std::string& key, float defaultValue) const
{
    return TryParseFloat(GetString(key)).value_or(defaultValue);
}

void PreferencesFile::Save()
{
    try {
        File::WriteAllText(StoragePath::Instance()->GetSecureDocumentPath(FileName), _table.Serialize());
    } catch (const Error& error) {
        Log::Error("PreferencesFile: {} not saved: {}", FileName, error.what());
    }
}

}
