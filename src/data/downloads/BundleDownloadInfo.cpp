/*
 * Maps the table bundle_download_info to the members of BundleDownloadInfo on first use.
 */
#include "data/downloads/BundleDownloadInfo.h"

namespace Korrin::Models::DB {

const SQLite::TableMapping& BundleDownloadInfo::Schema()
{
    using enum SQLite::ColumnFlags;
    // file_name holds the name without its platform ending: "hat" becomes "hat.ios.assetbundle" in
    // FileNameIos and "hat.ggl.assetbundle" in FileNameGgl.
    static const std::vector<SQLite::Column> Columns{
        {"bundle_download_info_id", &BundleDownloadInfo::BundleDownloadInfoId, AutoKey},
        {"asset_type", &BundleDownloadInfo::AssetType},
        {"unlock_level", &BundleDownloadInfo::UnlockLevel},
        {"file_name", &BundleDownloadInfo::FileName},
        {"bundle_id", &BundleDownloadInfo::BundleId},
        {"brand", &BundleDownloadInfo::Brand},
    };
    static const SQLite::TableMapping Table("bundle_download_info", Columns);
    return Table;
}

}
