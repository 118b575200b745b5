// TODO: not built yet
#include "world/FurnitureService.h"

namespace Korrin::Services {

FurnitureService::BoutiqueCoins FurnitureService::GetBoutiqueIncome(DateTime /*date*/)
{
    return {};
}

FurnitureService::WeekEarnings FurnitureService::GetLast7DaysEarn()
{
    return {};
}

}
