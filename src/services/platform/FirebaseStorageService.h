#pragma once

#include "device/CloudFile.h"

/// The cloud store that holds the versioned files of the timed features. It is the back end's, and needs no start.
/// Main thread only.
class FirebaseStorageService {
public:
    CloudFile CreateReference(std::string path) const { return CloudFile(std::move(path)); }

    /// Without a path the file goes to the save folder. `result` runs once, in a later frame, on failure too; a
    /// failure leaves no file.
    void Download(const CloudFile& reference, std::string savePath, CloudFile::Progress update,
                  CloudFile::Completion result) const;

    static std::string PathToPersistentDataPathUriString(const std::string& filename);
};
