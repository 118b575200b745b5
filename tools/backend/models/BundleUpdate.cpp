#include "backend/DataModel.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"

namespace LocalBackend {
namespace {
/// The latest version is that of the content being served. Its "server/configs.json", if any, gives the settings.
Json LatestVersion(const Call& call)
{
    const auto read = [&](std::string_view name) {
        return Json::Parse(File::ReadAllText(Path::Join(call.ContentFolder, name)));
    };
    const Json package = read("bundle-package.default.general.ggl-hd_pvretc1-2x.json");
    Json answer = Json::Table({{"version_hash", package.At("version_hash")},
                               {"base_url", call.ServerUrl + "/content/"},
                               {"bundle_info_db", "bundle_info.bun"},
                               {"initial_file_size", package.At("initial_file_size")}});
    // A package list that names its files is the older updater's: it gets them whole.
    if (package.Contains("files")) {
        answer.Set("files", package.At("files"));
        answer.Set("size", package.At("size"));
    }
    if (File::Exists(Path::Join(call.ContentFolder, "server/configs.json")))
        answer.Set("configs", read("server/configs.json"));
    return answer;
}

const DataModel older("MobileApplication_BundleUpdateService", {}, {{"actionLatestVersion", LatestVersion}});
const DataModel newer("MobileApplication_BundleUpdateService3", {},
                      {{"actionLatestVersion", LatestVersion}, {"actionLatestVersion1", LatestVersion}});
}
}
