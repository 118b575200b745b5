/*
 * Turns a relative path into the path of a real file by trying the sources in a fixed order, and
 * copies a shipped file out when nothing else has it. One manager is held in an InstanceSlot:
 * Instantiate fills it, Instance reads it and Reset empties it.
 */
#include "foundation/io/FileRequestManager.h"

#include "foundation/common/InstanceSlot.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/File.h"

namespace Vessa::IO {

FileRequestManager::FileRequestManager(Ptr<StoragePath> storagePath, Ptr<PlatformFileUtilities> platformUtils)
    : _storagePath(std::move(storagePath)), _platformUtils(std::move(platformUtils))
{
}

Ptr<FileRequestManager> FileRequestManager::Instantiate(Ptr<StoragePath> storagePath,
                                                        Ptr<PlatformFileUtilities> platformUtils)
{
    return InstanceSlot<FileRequestManager>::Set(
        New<FileRequestManager>(std::move(storagePath), std::move(platformUtils)));
}

Ptr<FileRequestManager> FileRequestManager::Instance()
{
    return InstanceSlot<FileRequestManager>::Require("FileRequestManager is not instantiated");
}

bool FileRequestManager::IsInstantiated()
{
    return static_cast<bool>(InstanceSlot<FileRequestManager>::Get());
}

void FileRequestManager::Reset()
{
    // After this IsInstantiated is false and Instance throws until the next Instantiate.
    InstanceSlot<FileRequestManager>::Set(nullptr);
}

FileRequestManager::Resolved FileRequestManager::Resolve(const std::string& relativePath) const
{
    // Downloads come first so that a newer file wins over a cached or shipped one.
    for (const auto source : {FileSource::Download, FileSource::Cache}) {
        if (auto resolved = Resolve(relativePath, source))
            return resolved;
    }
    // Last, since this is the source that copies; its result is returned even when nothing was
    // found, to hand on the download path.
    return Resolve(relativePath, FileSource::Application);
}

FileRequestManager::Resolved FileRequestManager::Resolve(const std::string& relativePath, FileSource source) const
{
    const auto candidate = _storagePath->GetStreamingAssetsPath(relativePath);
    if (source == FileSource::Download && File::Exists(candidate))
        return {candidate, source};
    if (source == FileSource::Cache && File::Exists(_storagePath->GetCachePath(relativePath)))
        return {_storagePath->GetCachePath(relativePath), source};
    // The copy lands on the path that Download checks, so the first request reports Application
    // and later ones Download. Without platform utilities this source finds nothing, and
    // CopyShippedFile relies on that test.
    if (source == FileSource::Application && _platformUtils && CopyShippedFile(relativePath, candidate))
        return {candidate, source};
    // Source keeps its default of Unknown, so the result tests false though its path is filled in.
    return {candidate};
}

bool FileRequestManager::CopyShippedFile(const std::string& relativePath, const std::string& target) const
{
    constexpr auto Tag = "FileRequestManager";
    if (!_platformUtils->FileExists(relativePath)) {
        // Asking is how callers learn that a file must first be downloaded, so its absence is no fault.
        VessaDebugTrace::TaggedWarning(Tag, "Cannot find {0} from Application Streaming Assets", relativePath);
        return false;
    }
    if (!_platformUtils->CopyFile(relativePath, target, true)) {
        VessaDebugTrace::TaggedError(Tag, "Failed to copy {0} to cache", relativePath);
        return false;
    }
    return true;
}

}
