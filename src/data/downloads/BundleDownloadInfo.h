#pragma once

#include "data/ActiveRecord.h"
#include "data/Rows.h"

namespace Korrin::Models::DB {

/// An asset that can be downloaded, and the player level from which it is needed.
class BundleDownloadInfo : public Vessa::Data::ActiveRecord<BundleDownloadInfo> {
public:
    static const SQLite::TableMapping& Schema();

    int BundleDownloadInfoId = 0;
    std::string AssetType;
    int UnlockLevel = 0;
    std::string FileName;
    /// The id of the row that the asset belongs to.
    int BundleId = 0;
    std::string Brand;

    std::string FileNameIos() const { return fmt::format("{}.ios.assetbundle", FileName); }
    std::string FileNameGgl() const { return fmt::format("{}.ggl.assetbundle", FileName); }
};

}
