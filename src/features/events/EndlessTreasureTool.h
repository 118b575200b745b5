#pragma once

#include "runtime/Object.h"

#include <functional>
#include <string>

namespace Taliko::EndlessTreasureEvent {

/// The game's end of the treasure's files: fetches one file of the cloud store into the content folder, once for a
/// path, and the path carries the version. The files are written by the data build from the treasure's sheets.
/// Main thread only.
class EndlessTreasureTool : public Object {
public:
    static EndlessTreasureTool& Instance();

    const std::string FeatureName = "EndlessTreasure";

    /// `path` is relative, with either kind of slash. A file already on the device is reported at once; otherwise it
    /// is fetched, and `onFinish` runs in a later frame whether or not it came. A fetch that fails leaves no file.
    void DownloadFromFirebase(std::string path, std::function<void()> onFinish) const;
    /// Where a relative path lies on the device.
    static std::string LocalPath(const std::string& path);
};

}
