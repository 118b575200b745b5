// TODO: not built yet
#include "world/FurnitureService.h"

namespace Korrin::Services {

// Without furniture nothing is on sale, so nothing is sold.

FurnitureService::BoutiqueCoins FurnitureService::OfflineSellBoutiqueCoins() const
{
    return {};
}

void FurnitureService::CollectAllOfflineSellBoutiqueCoins() {}

FurnitureService::OfflineSales FurnitureService::OfflineRemoveAsset()
{
    return {};
}

void FurnitureService::OnlineRemoveAsset(float /*intervalSeconds*/) {}

void FurnitureService::AddProduct(const Piece& /*furniture*/, const Ptr<DB::Product>& /*product*/) {}

}
