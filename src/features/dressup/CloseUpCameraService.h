#pragma once

#include "data/Rows.h"
#include "engine/math/Vector3.h"
#include "runtime/Handle.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ptr.h"

class CloseUpCameraController;
class Transform;
class VornRootComponent;

namespace Korrin::Services {

/// Shows a product alone, turning, in the close-up view: the game controller makes the one instance. The product's
/// garment, or for a product without an item its props model in the props' first colour, is spawned on first use and
/// released when it is hidden. A product with neither shows nothing.
class CloseUpCameraService : public Object {
public:
    /// Switches the close-up camera, which stays on after a hide: what is shown stays on the stage and keeps turning.
    /// Without a controller in the scene, or the game's packages, nothing shows.
    void SetEnabled(bool on);
    /// Also makes it the game's close-up product, with its own offset as the one to fine-tune.
    void ShowAsset(const Ptr<DB::Product>& product);
    /// Moves the shown product to `offset` in place of its own, to fine-tune its framing.
    void ApplyProductNewZoomSetting(const Ptr<DB::Product>& product, Vector3 offset);
    void HideAsset(int productId);
    void HideAll();

private:
    Handle<CloseUpCameraController> Controller();
    /// None when it cannot be made.
    Handle<Transform> ShowItem(const DB::Product& product);
    Handle<Transform> ShowProps(const DB::Product& product);

    Handle<CloseUpCameraController> _controller;
    OrderedMap<int, Handle<VornRootComponent>> _itemDictionary;
    OrderedMap<int, Handle<Transform>> _propsDictionary;
};

}
