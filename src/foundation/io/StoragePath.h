#pragma once

#include "runtime/Ptr.h"
#include "runtime/io/Path.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vessa {
class ApplicationDetails;
}

namespace Vessa::IO {

/// Where the game's files live. Every writable folder lies under the data folder or the cache folder and exists once
/// the layout is made. The paths never change, so any thread may read them.
///
///     <data>/Qoxa                      user documents
///     <data>/.Qoxa                     secure documents: the databases and logs
///     <cache>/StreamingAssets          downloads, and copies of shipped files
///     <cache>/Temp, Caches
///
/// An older game kept the last three in the secure folder; the first layout after it moves them to the cache.
class StoragePath {
public:
    explicit StoragePath(Ptr<Vessa::ApplicationDetails> details);

    /// Always makes a new layout, which replaces the instance.
    static Ptr<StoragePath> Instantiate(Ptr<Vessa::ApplicationDetails> details);
    /// Throws StateError before Instantiate.
    static Ptr<StoragePath> Instance();
    static void Reset();

    const Ptr<Vessa::ApplicationDetails>& ApplicationDetails() const { return _details; }
    /// Whether this layout had to create the secure folder.
    bool IsSecureDocumentPathMissingAtStart() const { return _wasSecureFolderMissing; }
    /// Whether a layout of this run had to create the content folder of a save that was there already: the cache was
    /// cleared, and what the save recorded as downloaded or unpacked is gone. Those records are deleted before the
    /// folder is made again. Tells it once, to the one who mends it.
    bool TakeCacheLost() const;
    /// The start of the names of the files beside the save that record what the content folder holds.
    static constexpr std::string_view ContentRecordsPrefix = "bundle-";
    bool CreateFolderError() const { return _createFolderError; }

    const std::string& StreamingAssetsPath() const { return _streamingAssets; }
    const std::string& TemporaryPath() const { return _temporary; }
    const std::string& UserDocumentPath() const { return _userDocuments; }
    const std::string& CachePath() const { return _cache; }
    const std::string& SecureDocumentPath() const { return _secureDocuments; }
    /// The logs' folder, apart from the save.
    const std::string& LogPath() const { return _logs; }
    /// A log's file in LogPath, made ready for writing: a log that an older game kept in the secure folder is moved
    /// here first, unless this one has its own. Throws FileError.
    std::string LogFile(const std::string& name) const;
    const std::string& ApplicationPath() const { return _application; }
    /// The shipped files: read-only.
    const std::string& ApplicationStreamingAssetsPath() const { return _shipped; }

    /// Joins as Path::Join does.
    static std::string PathCombine(std::string basePath, const auto&... parts)
    {
        ((basePath = Path::Join(basePath, parts)), ...);
        return basePath;
    }

    static std::string PrependStreamingAssetsImagePath(std::string_view quality, const auto&... parts)
    {
        return PathCombine("Images", quality, parts...);
    }

    std::string GetStreamingAssetsPath(const auto&... parts) const { return PathCombine(_streamingAssets, parts...); }
    std::string GetTemporaryPath(const auto&... parts) const { return PathCombine(_temporary, parts...); }
    std::string GetCachePath(const auto&... parts) const { return PathCombine(_cache, parts...); }
    std::string GetUserDocumentPath(const auto&... parts) const { return PathCombine(_userDocuments, parts...); }
    std::string GetSecureDocumentPath(const auto&... parts) const { return PathCombine(_secureDocuments, parts...); }
    std::string GetApplicationPath(const auto&... parts) const { return PathCombine(_application, parts...); }
    std::string GetApplicationStreamingAssetsPath(const auto&... parts) const
    {
        return PathCombine(_shipped, parts...);
    }
    std::string GetStreamingAssetsImagePath(std::string_view quality, const auto&... parts) const
    {
        return GetStreamingAssetsPath(PrependStreamingAssetsImagePath(quality, parts...));
    }

    /// A folder that cannot be made is logged and sets CreateFolderError; the others are still made.
    void CreateFolders(const std::vector<std::string>& folders);

    /// These delete a folder with all it holds, and tell whether it is gone.
    static bool PurgeFolder(const std::string& path);
    bool PurgeCachePath() const { return PurgeFolder(_cache); }
    bool PurgeTemporaryPath() const { return PurgeFolder(_temporary); }
    bool PurgeUserDocument() const { return PurgeFolder(_userDocuments); }
    bool PurgeSecureDocument() const { return PurgeFolder(_secureDocuments); }
    bool PurgeAllFiles() const;

    std::string ToString() const;

private:
    /// Deletes the records of the content folder beside the save; false, and logged, when one stays.
    bool ForgetContentRecords() const;

    Ptr<Vessa::ApplicationDetails> _details;
    std::string _userDocuments;
    std::string _secureDocuments;
    std::string _streamingAssets;
    std::string _temporary;
    std::string _cache;
    std::string _logs;
    std::string _shipped;
    std::string _application;
    bool _wasSecureFolderMissing;
    bool _createFolderError = false;
};

}
