// TODO: not built yet
#include "world/FloorTileService.h"

#include "net/NetworkThreads.h"
#include "world/surfaces/TileController.h"

namespace Korrin::Services {

// Without floor tiles the floor keeps the looks of the boutique's template, and no brushes are loaded.

FloorTileService::FloorTileService(Ptr<::UserDataService> userDataService, Handle<TileController> tileController)
    : _data(std::move(userDataService)), _controller(std::move(tileController))
{
}

void FloorTileService::SetFloor(Handle<TileMatrix> /*floor*/) {}

void FloorTileService::Init(int boutiqueId)
{
    _boutiqueId = boutiqueId;
}

void FloorTileService::PreloadTiles(std::function<void(bool)> callback)
{
    if (callback)
        Vessa::Net::HandToMainThread([callback = std::move(callback)] { callback(false); });
}

void FloorTileService::Destroy() {}

int FloorTileService::GetFloorTileCount(int /*floorTileId*/) const
{
    return 0;
}

int FloorTileService::GetFloorTileCount(int /*boutiqueId*/, int /*floorTileId*/, int /*manufacturer*/) const
{
    return 0;
}

int FloorTileService::GetFloorTileCountByTagAndBrand(int /*boutiqueId*/, const std::string& /*tag*/, int /*brandId*/,
                                                     int /*manufacturer*/) const
{
    return 0;
}

}
