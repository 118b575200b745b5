#include "features/dressup/CloseUpCameraService.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/cameras/CloseUpCameraController.h"
#include "player/UserDataService.h"

namespace Korrin::Services {

Handle<CloseUpCameraController> CloseUpCameraService::Controller()
{
    if (!_controller)
        _controller = Scene::FindFirst<CloseUpCameraController>();
    return _controller;
}

void CloseUpCameraService::SetEnabled(bool on)
{
    if (const auto controller = Controller())
        controller->SetEnabled(on && controller->ShownCount() > 0);
}

void CloseUpCameraService::ShowAsset(const Ptr<DB::Product>& product)
{
    const auto controller = Controller();
    const auto game = GameController::Instance();
    const auto packages = game ? game->AssetVornService : Scene::FindFirst<AssetVornService>();
    const auto item = product && product->ItemId > 0 ? UserDataService::Instance()->GetItem(product->ItemId) : nullptr;
    if (!controller || !packages || !item)
        return;
    auto root = _itemDictionary.ValueOr(product->ProductId);
    if (!root) {
        root = packages->SpawnBakedAssetCloseUp(item->VornFileName());
        if (!root)
            return;
        _itemDictionary[product->ProductId] = root;
    }
    controller->ShowProduct(root->GetTransform(), product->CloseUpOffset(),
                            Quaternion::Euler(product->CloseUpRotation()), Vector3::One);
    if (game) {
        game->CurrentCloseupProduct = product;
        game->CurrentProductCloseup = product->CloseUpOffset();
    }
}

void CloseUpCameraService::ApplyProductNewZoomSetting(const Ptr<DB::Product>& product, Vector3 offset)
{
    const auto controller = Controller();
    const auto root = product ? _itemDictionary.ValueOr(product->ProductId) : nullptr;
    if (controller && root)
        controller->ShowProduct(root->GetTransform(), offset, Quaternion::Euler(product->CloseUpRotation()),
                                Vector3::One);
}

void CloseUpCameraService::HideAsset(int productId)
{
    const auto root = _itemDictionary.ValueOr(productId);
    if (!root)
        return;
    if (const auto controller = Controller())
        controller->HideProduct(root->GetTransform());
    _itemDictionary.erase(productId);
    const auto game = GameController::Instance();
    if (const auto packages = game ? game->AssetVornService : Scene::FindFirst<AssetVornService>())
        packages->DespawnAsset(root);
}

void CloseUpCameraService::HideAll()
{
    for (const int productId : _itemDictionary.Keys())
        HideAsset(productId);
}

}
