#pragma once

#include "data/Rows.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

class CloseUpCameraController;
class VornRootComponent;

namespace Korrin::Services {

/// Shows a product alone, turning, in the close-up view: the game controller makes the one instance. The product's
/// garment is spawned on first use and released when it is hidden. Products without an item show nothing here.
class CloseUpCameraService : public Object {
public:
    /// Without a controller in the scene, or the game's packages, nothing shows.
    void SetEnabled(bool on);
    void ShowAsset(const Ptr<DB::Product>& product);
    void HideAsset(int productId);
    void HideAll();

private:
    Handle<CloseUpCameraController> Controller();

    Handle<CloseUpCameraController> _controller;
    OrderedMap<int, Handle<VornRootComponent>> _itemDictionary;
};

}
