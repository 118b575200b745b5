#include "services/platform/FirebaseStorageService.h"

#include "foundation/io/ProjectPath.h"
#include "foundation/io/StoragePath.h"
#include "runtime/Log.h"

void FirebaseStorageService::Download(const CloudFile& reference, std::string savePath, CloudFile::Progress update,
                                      CloudFile::Completion result) const
{
    // Nothing is put between the two parts, so `SAVE_PATH()` has to end with its own separator.
    if (savePath.empty())
        savePath = ProjectPath::SAVE_PATH() + Path::FileName(reference.Path());
    reference.Download(std::move(savePath), std::move(update),
                       [result = std::move(result)](const std::string& failure) {
                           if (!failure.empty())
                               Log::Info("Download from storage failed: {}", failure); // as the fetch above
                           // An empty `failure` means success. An empty `result` is skipped, since
                           // calling an empty std::function throws.
                           if (result)
                               result(failure);
                       });
}

std::string FirebaseStorageService::PathToPersistentDataPathUriString(const std::string& filename)
{
    constexpr auto scheme = "file://";
    // A name that already has the scheme comes back unchanged, so converting twice does no harm.
    return filename.starts_with(scheme) ? filename
                                        : scheme + Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(filename);
}
