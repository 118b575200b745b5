/*
 * Selects the files of one bundle type that need downloading and passes that selection to the base
 * service as a callback. The callback compares the package with the history and posts the totals.
 * Separately, a fixed type table assigns files to one of three lists.
 */
#include "bundles/update/ExtendedBundleUpdateService.h"

#include "bundles/update/BundleUpdateInfo.h"

#include <algorithm>

namespace Vessa::WebService {

ExtendedBundleUpdateService::DownloadStreamTypes
ExtendedBundleUpdateService::GetDownloadStreamType(const std::vector<std::string>& types) const
{
    // The table's order decides, not the caller's: {"ondemand", "common"} gives Secondary, because
    // "common" comes earlier in the table.
    for (const auto& [type, stream] : _streamOfType)
        if (std::ranges::find(types, type) != types.end())
            return stream;
    return DownloadStreamTypes::Primary;
}

BundleUpdateService::Files& ExtendedBundleUpdateService::GetDownloadList(const BundleFileInfo& info)
{
    return GetDownloadList(info.Types.Get().value_or(std::vector<std::string>{}));
}

BundleUpdateService::Files& ExtendedBundleUpdateService::GetDownloadList(const std::vector<std::string>& types)
{
    // The reference points into the member map, so changes made through it persist.
    return _downloadLists[GetDownloadStreamType(types)];
}

BundleUpdateService::Files ExtendedBundleUpdateService::GetAllBundlesByType(const std::string& type)
{
    return type.empty() ? Package()->GetAllBundles() : Package()->GetBundlesByType(type, false);
}

void ExtendedBundleUpdateService::DownloadBundleByType(const std::string& type)
{
    BundleUpdateService::DownloadBundle(
        std::function<Files()>([this, type] { return GetDownloadListAndBundleHistoryByType(type); }));
}

BundleUpdateService::Files ExtendedBundleUpdateService::GetDownloadListAndBundleHistoryByType(const std::string& type)
{
    const auto& package = Package();
    const auto ofType = GetAllBundlesByType(type);
    if (ofType.empty())
        throw BundleUpdateServiceException(fmt::format("Bundle Type not found: {0}", type));
    const auto history = History();
    Files files;
    for (const auto& file : ofType) {
        const auto held = history->GetMd5(file->Name);
        // A file is needed when the history has no entry for it or a different MD5. If all are
        // current, the result is empty and nothing is thrown.
        if (!held || *held != file->Md5)
            files.push_back(file);
    }
    // The totals describe the whole package, while FilesToProcess counts only the selection: 100
    // files with 3 outdated ones of this type give 100 and 3.
    PostCurrentAndOverallProgress({.State = BundleUpdateProgressState::Verifying,
                                   .TotalCount = package->Count(),
                                   .TotalSize = package->Size(),
                                   .FilesToProcess = static_cast<int>(files.size())});
    return files;
}

}
