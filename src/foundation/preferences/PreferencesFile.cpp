#include "foundation/preferences/PreferencesFile.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"

namespace Vessa::IO {

void PreferencesFile::OpenOrCreate(const std::string& path)
{
    DeleteAll();
    try {
        if (Json content = Json::Parse(File::ReadAllText(StoragePath::Instance()->GetSecureDocumentPath(path)));
            content.IsTable())
            _table = std::move(content);
    } catch (const Error& error) {
        VessaDebugTrace::TaggedTrace("PreferencesFile", "Nothing read: {0}", error.what());
    }
}

OptionalText PreferencesFile::FindString(const std::string& key) const
{
    const Json& value = _table[key];
    return value.IsNull() ? OptionalText() : OptionalText(value.ToString());
}

int PreferencesFile::GetInt(const std::string& key, int defaultValue) const
{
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
        VessaDebugTrace::TaggedWarning("PreferencesFile", "Not saved: {0}", error.what());
    }
}

}
