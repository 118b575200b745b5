#pragma once

#include <string>
#include <vector>

// Names are relative to the writable streaming-assets folder. The shipped files do not count.

bool IsRecordedAsDownloaded(const std::string& name);
bool IsInStreamingAssets(const std::string& name);
/// Whether all of the files are recorded as downloaded, or else all of them are in the folder.
bool AreFilesDownloaded(const std::vector<std::string>& names);
