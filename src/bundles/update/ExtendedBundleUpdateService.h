#pragma once

#include "bundles/update/BundleUpdateService.h"

#include <map>

namespace Vessa::WebService {

/// The developer tools' variant of the bundle service: it fetches every file of one bundle type that is not current,
/// in one sequential download, and keeps three download lists chosen by type.
class ExtendedBundleUpdateService : public BundleUpdateService {
public:
    enum class DownloadStreamTypes { Primary, Secondary, Tertiary };

    static void Reset() { BundleUpdateService::Reset(typeid(ExtendedBundleUpdateService)); }

    /// The stream of the first known type that the list holds; primary for none.
    DownloadStreamTypes GetDownloadStreamType(const std::vector<std::string>& types) const;
    Files& GetDownloadList(const BundleFileInfo& info);
    Files& GetDownloadList(const std::vector<std::string>& types);
    /// All files for an empty type.
    Files GetAllBundlesByType(const std::string& type);
    void StartInitialDownload() { DownloadBundleByType("initial"); }
    void DownloadBundleByType(const std::string& type);
    /// Throws when no file has the type.
    Files GetDownloadListAndBundleHistoryByType(const std::string& type);

private:
    const std::vector<std::pair<std::string, DownloadStreamTypes>> _streamOfType{
        {"initial", DownloadStreamTypes::Primary},
        {"level", DownloadStreamTypes::Primary},
        {"common", DownloadStreamTypes::Secondary},
        {"special", DownloadStreamTypes::Secondary},
        {"ondemand", DownloadStreamTypes::Tertiary}};
    std::map<DownloadStreamTypes, Files> _downloadLists{
        {DownloadStreamTypes::Primary, {}}, {DownloadStreamTypes::Secondary, {}}, {DownloadStreamTypes::Tertiary, {}}};
};

}
