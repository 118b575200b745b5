// TODO: not built yet
#include "world/FurnitureService.h"

namespace Korrin::Services {

int FurnitureService::GetCurrentMaxCapacity(int /*boutiqueId*/, int /*furnitureTypeId*/) const
{
    return 0;
}

int FurnitureService::GetNextMaxCapacity(int /*boutiqueId*/, int /*furnitureTypeId*/) const
{
    return 0;
}

int FurnitureService::GetUpgradeCapacityCost(int /*boutiqueId*/, int /*furnitureTypeId*/) const
{
    return 0;
}

void FurnitureService::BuyFurnitureCapacity(int /*boutiqueId*/, int /*furnitureTypeId*/) {}

}
