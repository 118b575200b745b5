// TODO: not built yet
// What the decorate screen asks of the furniture service before the world's own files define it. Every definition here
// is weak: the world's real one takes its place as soon as it is linked in. Until then the catalogue lists no furniture
// and nothing is placed.

#include "world/FurnitureService.h"

#define PENDING __attribute__((weak))

namespace Korrin::Services {

PENDING int FurnitureService::getIdleFurnitureNumber() const
{
    return 0;
}
PENDING void FurnitureService::SetAllFurnituresTransparent(bool) {}
PENDING FurnitureService::Location FurnitureService::SearchForEmptyLocations(Vector3, const Ptr<DB::Furniture>&)
{
    return {};
}
PENDING Ptr<QoxaDisplayFurniture> FurnitureService::GetOrCreateDisplayFurnitureInfoDictionary(const Ptr<DB::Furniture>&)
{
    return nullptr;
}
PENDING int FurnitureService::GetOccupiedCapacity(int) const
{
    return 0;
}
PENDING FurnitureService::Piece FurnitureService::AddPlaceHolderFurniture(int, float, float, int)
{
    return nullptr;
}

}
