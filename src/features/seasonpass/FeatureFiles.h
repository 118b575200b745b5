#pragma once

#include "foundation/io/StoragePath.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Ptr.h"
#include "runtime/formats/Json.h"
#include "runtime/formats/TypedJson.h"
#include "runtime/io/File.h"
#include "services/platform/FirebaseStorageService.h"

#include <string>
#include <string_view>
#include <vector>

namespace SeasonPass {

/// Where a timed feature's file `path` (as the storage names it) is kept on the device.
inline std::string LocalFeaturePath(const std::string& path)
{
    return Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(path);
}

/// Fetches a timed feature's files (`paths`, as the storage names them) that the device lacks, through `storage`,
/// and calls `allThere` on `owner` once every one of them has arrived or failed to; without a storage, what the device
/// has is all there is. A file that fails is logged with `feature`'s name. Nothing is called once `owner` has gone.
template <class T, class F>
void FetchFeatureFiles(T* owner, FirebaseStorageService* storage, const std::vector<std::string>& paths,
                       std::string_view feature, F allThere)
{
    const auto waiting = New<int>(static_cast<int>(paths.size()));
    for (const std::string& path : paths) {
        auto arrived = Weak(owner, [waiting, feature = std::string(feature), allThere](const std::string& failure) {
            if (!failure.empty())
                Log::Info("A {} file did not arrive: {}", feature, failure);
            if (--*waiting == 0)
                allThere();
        });
        if (File::Exists(LocalFeaturePath(path)) || !storage) {
            MainThread::Post([arrived] { arrived(std::string()); });
            continue;
        }
        storage->Download(storage->CreateReference(path), LocalFeaturePath(path), {}, arrived);
    }
}

/// Reads one of the files that a timed feature (the season, the fund, the stash, the endless treasure) fetches for its
/// version. One that is missing throws; one that does not parse is deleted first, so that the next start fetches it
/// again instead of keeping the feature off until the version changes. `feature` names it in the log.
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

/// The ids that a timed feature keeps in the player's data as a JSON list (the fund's claimed rewards, the stash's
/// purchases). Text that is no list reads as none; a list that holds anything but whole numbers is damaged, is logged
/// with `what` (the list's name), and reads as none as well.
inline std::vector<int> ReadStoredIds(std::string_view text, std::string_view what)
{
    std::vector<int> ids;
    if (const auto list = Json::TryParse(text); list && list->IsList()) {
        try {
            for (const Json& id : list->Items())
                ids.push_back(id.AsInt());
        } catch (const Error& error) {
            Log::Warning("{} are damaged and read as none: {}", what, error.what());
            ids.clear();
        }
    }
    return ids;
}

}
