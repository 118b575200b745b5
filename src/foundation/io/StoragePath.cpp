/*
 * Works out the game's folders once, in the constructor, and prepares them on the disk in a fixed
 * order: old folders are moved to the cache, a lost content folder is noted and its records
 * deleted, and only then are missing folders made. The current layout sits in an InstanceSlot,
 * while the note of lost content is kept for the whole process.
 */
#include "foundation/io/StoragePath.h"

#include "device/Device.h"
#include "foundation/common/InstanceSlot.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/ProjectPath.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Format.h"

#include <filesystem>
#include <mutex>
#include <set>

namespace Vessa::IO {

namespace {

// Guards lostContentFolders, which outlives a single StoragePath: a layout made later in the run
// finds the folder there again and could not tell from the disk that it was lost.
std::mutex lostFoldersLock;
/// The content folders that a layout of this run found lost, until someone mends them.
std::set<std::string> lostContentFolders;

/// Moves what an older game kept in the secure folder to its place in the cache, unless that place is taken. A move
/// across disks copies.
void MoveFromOlderLayout(const std::string& old, const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(old, error) || fs::exists(path, error))
        return;
    fs::create_directories(fs::path(path).parent_path(), error);
    fs::rename(old, path, error);
    if (!error)
        return;
    fs::copy(old, path, fs::copy_options::recursive, error);
    if (error) {
        Log::Warning("{} cannot be moved to {}: {}", old, path, error.message());
        // A partial copy left here would pass for the whole content folder in the constructor's
        // test for lost content.
        fs::remove_all(path, error);
        return;
    }
    fs::remove_all(old, error);
}

}

// Fields are initialised in the order of their declaration, and some lean on earlier ones:
// _details is filled before FolderName is asked, and _wasSecureFolderMissing looks at the disk
// before the body creates the secure folder.
StoragePath::StoragePath(Ptr<Vessa::ApplicationDetails> details)
    : _details(std::move(details)), _userDocuments(Path::Join(Device::PersistentDataFolder(), _details->FolderName())),
      _secureDocuments(Path::Join(Device::PersistentDataFolder(), "." + _details->FolderName())),
      _streamingAssets(Path::Join(Device::CacheFolder(), "StreamingAssets")),
      _temporary(Path::Join(Device::CacheFolder(), "Temp")), _cache(Path::Join(Device::CacheFolder(), "Caches")),
      _logs(Path::Join(Device::LogFolder(), _details->FolderName())), _shipped(Device::ShippedDataFolder()),
      _application(Path::DirectoryName(_shipped)), _wasSecureFolderMissing(!Directory::Exists(_secureDocuments))
{
    // This must precede the test for lost content: content still lying in the secure folder would
    // otherwise look lost, and its records would be deleted.
    for (const std::string& folder : {_streamingAssets, _temporary, _cache})
        MoveFromOlderLayout(GetSecureDocumentPath(Path::FileName(folder)), folder);
    std::vector<std::string> folders{_userDocuments, _secureDocuments, _streamingAssets, _temporary, _cache};
    if (!_wasSecureFolderMissing && !Directory::Exists(_streamingAssets)) {
        {
            const std::scoped_lock lock(lostFoldersLock);
            lostContentFolders.insert(_streamingAssets);
        }
        // The save's records of the lost folder go before a new one is made: a start that ends in between (a full
        // disk, a kill) leaves the folder missing, and the next start finds it lost again, where an empty folder
        // beside the old records would pass for the content that they describe.
        if (!ForgetContentRecords())
            std::erase(folders, _streamingAssets);
    }
    CreateFolders(folders);
}

bool StoragePath::ForgetContentRecords() const
{
    namespace fs = std::filesystem;
    bool forgotten = true;
    std::error_code error;
    for (fs::directory_iterator entry(_secureDocuments, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(ContentRecordsPrefix))
            continue;
        std::error_code removal;
        // remove gives false without an error for a file that is already gone, which counts as
        // forgotten. The separate `removal` keeps one failed deletion from ending the loop.
        if (!fs::remove(entry->path(), removal) && removal) {
            Log::Error("The record {} of the cleared content folder cannot be deleted: {}", entry->path().string(),
                       removal.message());
            forgotten = false;
        }
    }
    // A failed increment turns the iterator into the end one, so the loop finishes as if complete
    // and only `error` tells that names may have been missed.
    if (error) {
        Log::Error("The records of the cleared content folder cannot be listed in {}: {}", _secureDocuments,
                   error.message());
        return false;
    }
    return forgotten;
}

std::string StoragePath::LogFile(const std::string& name) const
{
    const std::string path = Path::Join(_logs, name);
    // The constructor does not make this folder, and the move below needs it.
    if (!Directory::Exists(_logs))
        Directory::Create(_logs);
    if (const std::string old = GetSecureDocumentPath(name); File::Exists(old) && !File::Exists(path))
        File::Move(old, path);
    return path;
}

Ptr<StoragePath> StoragePath::Instantiate(Ptr<Vessa::ApplicationDetails> details)
{
    return InstanceSlot<StoragePath>::Set(New<StoragePath>(std::move(details)));
}

Ptr<StoragePath> StoragePath::Instance()
{
    return InstanceSlot<StoragePath>::Require("StoragePath is not instantiated");
}

void StoragePath::Reset()
{
    InstanceSlot<StoragePath>::Set(nullptr);
}

void StoragePath::CreateFolders(const std::vector<std::string>& folders)
{
    // The flag is only ever set: a later call that succeeds does not clear an earlier failure.
    if (!ProjectPath::CreateFolders(folders))
        _createFolderError = true;
}

bool StoragePath::TakeCacheLost() const
{
    const std::scoped_lock lock(lostFoldersLock);
    // erase returns the number removed: 1 for the first caller after a loss, then 0, even through
    // another StoragePath with the same folder.
    return lostContentFolders.erase(_streamingAssets) > 0;
}

bool StoragePath::PurgeFolder(const std::string& path)
{
    Directory::Delete(path, true);
    return !Directory::Exists(path);
}

bool StoragePath::PurgeAllFiles() const
{
    // The first folder that stays ends the chain, and those after it are left untouched; the
    // secure folder comes last.
    return PurgeCachePath() && PurgeTemporaryPath() && PurgeUserDocument() && PurgeSecureDocument();
}

std::string StoragePath::ToString() const
{
    return Format("{0}\nStreamingAssetsPath = {1}\nTemporaryPath = {2}\nDocumentPath = {3}\nApplicationPath = {4}\n"
                  "ApplicationStreamingAssetsPath = {5}\nCachePath = {6}\nSecureDocumentPath = {7}\n",
                  "StoragePath", _streamingAssets, _temporary, _userDocuments, _application, _shipped, _cache,
                  _secureDocuments);
}

}
