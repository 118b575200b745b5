#pragma once

#include "runtime/Ptr.h"

#include <string>

namespace Vessa::IO {

class PlatformFileUtilities;
class StoragePath;

/// Finds the real file behind a path relative to the streaming assets: a download, else a cached file, else a
/// shipped one, which is first copied to where downloads lie. So even asking can create a file. Any thread may ask.
class FileRequestManager {
public:
    enum class FileSource { Unknown, Download, Cache, Application };

    struct Resolved {
        /// The file; when there is none, where a download of it would lie.
        std::string Path;
        FileSource Source = FileSource::Unknown;

        explicit operator bool() const { return Source != FileSource::Unknown; }
    };

    FileRequestManager(Ptr<StoragePath> storagePath, Ptr<PlatformFileUtilities> platformUtils);

    /// Always makes a new manager, which replaces the instance.
    static Ptr<FileRequestManager> Instantiate(Ptr<StoragePath> storagePath, Ptr<PlatformFileUtilities> platformUtils);
    /// Throws StateError before Instantiate.
    static Ptr<FileRequestManager> Instance();
    static bool IsInstantiated();
    static void Reset();

    Resolved Resolve(const std::string& relativePath) const;
    /// Tries one source only.
    Resolved Resolve(const std::string& relativePath, FileSource source) const;

    std::string FilePath(const std::string& relativePath) const { return Resolve(relativePath).Path; }
    bool FileExists(const std::string& relativePath) const { return static_cast<bool>(Resolve(relativePath)); }
    bool FileExists(const std::string& relativePath, FileSource source) const
    {
        return static_cast<bool>(Resolve(relativePath, source));
    }
    /// The path itself when its file is there, else empty, so that a picture missing from the device shows as none.
    std::string PathIfExists(const std::string& relativePath) const
    {
        return !relativePath.empty() && FileExists(relativePath) ? relativePath : std::string();
    }

private:
    [[nodiscard]] bool CopyShippedFile(const std::string& relativePath, const std::string& target) const;

    Ptr<StoragePath> _storagePath;
    Ptr<PlatformFileUtilities> _platformUtils;
};

}
