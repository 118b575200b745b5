/*
 * Finds out whether named files are on the device, from the download record or from the folder
 * itself.
 */
#include "data/DownloadCheck.h"

#include "data/RowServices.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/File.h"

#include <algorithm>

bool IsRecordedAsDownloaded(const std::string& name)
{
    const auto& status = RowServices::Get().DownloadStatus;
    // While no DownloadStatus is set, nothing counts as recorded.
    return status && status(name) == "Downloaded";
}

bool IsInStreamingAssets(const std::string& name)
{
    return File::Exists(Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(name));
}

bool AreFilesDownloaded(const std::vector<std::string>& names)
{
    // One file only recorded and another only in the folder gives false; an empty list gives true.
    return std::ranges::all_of(names, IsRecordedAsDownloaded) || std::ranges::all_of(names, IsInStreamingAssets);
}
