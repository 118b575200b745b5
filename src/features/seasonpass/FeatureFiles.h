#pragma once

#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/File.h"

#include <string>
#include <string_view>

namespace SeasonPass {

/// Reads one of the files that a timed feature (the fund, the stash, the endless treasure) fetches for its version.
/// One that is missing throws; one that does not parse is deleted first, so that the next start fetches it again
/// instead of keeping the feature off until the version changes. `feature` names it in the log.
template <class T> T ReadFeatureFile(const std::string& path, std::string_view feature)
{
    if (!File::Exists(path))
        throw FileError("The {} file {} is not on the device", feature, path);
    const std::string text = File::ReadAllText(path);
    try {
        return TypedJson::Deserialize<T>(text);
    } catch (const Error& error) {
        Log::Warning("The {} file {} cannot be read, and goes: {}", feature, path, error.what());
        File::Delete(path);
        throw;
    }
}

}
