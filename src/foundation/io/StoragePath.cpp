#include "foundation/io/StoragePath.h"

#include "app/ApplicationDetails.h"
#include "device/Device.h"
#include "foundation/common/InstanceSlot.h"
#include "foundation/io/ProjectPath.h"
#include "runtime/io/Directory.h"
#include "runtime/text/Format.h"

namespace Vessa::IO {

StoragePath::StoragePath(Ptr<Vessa::ApplicationDetails> details)
    : _details(std::move(details)), _userDocuments(Path::Join(Device::PersistentDataFolder(), _details->FolderName())),
      _secureDocuments(Path::Join(Device::PersistentDataFolder(), "." + _details->FolderName())),
      _streamingAssets(GetSecureDocumentPath("StreamingAssets")), _temporary(GetSecureDocumentPath("Temp")),
      _cache(GetSecureDocumentPath("Caches")), _shipped(Device::ShippedDataFolder()),
      _application(Path::DirectoryName(_shipped)), _wasSecureFolderMissing(!Directory::Exists(_secureDocuments))
{
    CreateFolders({_userDocuments, _secureDocuments, _streamingAssets, _temporary, _cache});
}

Ptr<StoragePath> StoragePath::Instantiate(Ptr<Vessa::ApplicationDetails> details)
{
    return InstanceSlot<StoragePath>::Set(New<StoragePath>(std::move(details)));
}

Ptr<StoragePath> StoragePath::Instance()
{
    return InstanceSlot<StoragePath>::Require("StoragePath is not instantiated");
}

void StoragePath::Reset()
{
    InstanceSlot<StoragePath>::Set(nullptr);
}

void StoragePath::CreateFolders(const std::vector<std::string>& folders)
{
    if (!ProjectPath::CreateFolders(folders))
        _createFolderError = true;
}

bool StoragePath::PurgeFolder(const std::string& path)
{
    Directory::Delete(path, true);
    return !Directory::Exists(path);
}

bool StoragePath::PurgeAllFiles() const
{
    return PurgeCachePath() && PurgeTemporaryPath() && PurgeUserDocument() && PurgeSecureDocument();
}

std::string StoragePath::ToString() const
{
    return Format("{0}\nStreamingAssetsPath = {1}\nTemporaryPath = {2}\nDocumentPath = {3}\nApplicationPath = {4}\n"
                  "ApplicationStreamingAssetsPath = {5}\nCachePath = {6}\nSecureDocumentPath = {7}\n",
                  "StoragePath", _streamingAssets, _temporary, _userDocuments, _application, _shipped, _cache,
                  _secureDocuments);
}

}
