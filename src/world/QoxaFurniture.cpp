// TODO: not built yet
#include "world/QoxaFurniture.h"

#include "data/boutique/Furniture.h"

namespace Korrin::Services {

int QoxaFurniture::FurnitureId() const
{
    return FurnitureInfo ? FurnitureInfo->FurnitureId : 0;
}

int QoxaFurniture::FurnitureTypeId() const
{
    return FurnitureInfo ? FurnitureInfo->FurnitureTypeId : 0;
}

}
