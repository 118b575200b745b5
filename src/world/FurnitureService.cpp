// TODO: not built yet
#include "world/FurnitureService.h"

#include "world/furniture/FurnitureView.h"

namespace Korrin::Services {

// Without furniture the boutique stays empty: nothing is added, and the lists stay empty.

FurnitureService::FurnitureService(Ptr<::UserDataService> userDataService) : UserDataService(std::move(userDataService))
{
}

void FurnitureService::AddFurnituresByBoutiqueId(int /*boutiqueId*/) {}

void FurnitureService::UnloadFurniture() {}

void FurnitureService::AddUserFurnitureFromBoutiqueSlot(const std::string& /*userFurnitureMetaStr*/) {}

void FurnitureService::RemoveAllFurniture(bool /*forceAllFurniture*/) {}

void FurnitureService::Destroy()
{
    FurnitureViewList.clear();
}

void FurnitureService::RegisterFurnitureView(Handle<FurnitureView> view)
{
    FurnitureViewList.push_back(std::move(view));
}

void FurnitureService::UnregisterFurnitureView(Handle<FurnitureView> view)
{
    std::erase(FurnitureViewList, view);
}

void FurnitureService::ResetCurrentFurnitureTypeCountDict()
{
    _typeCounts.reset();
}

std::vector<FurnitureService::Piece> FurnitureService::GetFurnituresByType(int /*furnitureTypeId*/,
                                                                           int /*furnitureTypeId2*/) const
{
    return {};
}

std::vector<FurnitureService::Piece> FurnitureService::GetEmptyFurnituresByType(int /*furnitureTypeId*/,
                                                                                int /*furnitureTypeId2*/) const
{
    return {};
}

}
