/*
 * Checks that a floor tile's thumbnail and its boutique's floor bundle are both downloaded, and
 * remembers a yes.
 */
#include "world/surfaces/QoxaFloorTile.h"

#include "data/DownloadCheck.h"
#include "data/boutique/Boutique.h"
#include "player/UserDataService.h"

namespace Korrin::Services {

bool QoxaFloorTile::IsObjectDownloaded() const
{
    if (_isObjectDownloaded)
        return true;
    if (!Cover)
        return false;
    const auto data = ::UserDataService::Instance();
    const auto boutique = data ? data->GetBoutique(Cover->BoutiqueId) : nullptr;
    const std::string bundle = (boutique ? boutique->FloorTilePrefab : std::string()) + ".ggl.assetbundle";
    // Only success is kept; after a no, the next call looks again, so a finished download is
    // noticed.
    _isObjectDownloaded = AreFilesDownloaded({Cover->FloorTileThumbnail(), bundle});
    return _isObjectDownloaded;
}

}
