#pragma once

// TODO: not built yet

#include "runtime/Object.h"

namespace Korrin::Services {

class QoxaFurniture : public Object {
public:
    int OnSaleQuantity() const { return 0; }
    int OnSaleProductId() const { return 0; }
};

}
