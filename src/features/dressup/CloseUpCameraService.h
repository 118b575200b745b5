#pragma once

// TODO: not built yet

#include "data/Rows.h"
#include "runtime/Ptr.h"

namespace Korrin::Services {

class CloseUpCameraService {
public:
    void SetEnabled(bool) {}
    void ShowAsset(const Ptr<DB::Product>&) {}
    void HideAsset(int /*productId*/) {}
};

}
