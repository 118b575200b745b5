#pragma once

// TODO: not built yet

#include "runtime/ObservableList.h"
#include "world/QoxaFurniture.h"

namespace Korrin::Services {

class FurnitureService : public Object {
public:
    ObservableList<Ptr<QoxaFurniture>> FurnitureList;

    void OnlineRemoveAsset(float) {}
};

}
