/*
 * Spawns a model for a product on its first show, keeps it by product id and hands its transform
 * to the scene's close-up controller. Garments and props live in separate maps because they are
 * spawned and released by different owners: the package service and the game controller.
 * `ShowAsset` picks the kind from the product and reuses a kept model; `HideAsset` drops the map
 * entry, takes the model off the controller and then gives it back. A model stays spawned until it
 * is hidden, so showing another product does not release the one before.
 */
#include "features/dressup/CloseUpCameraService.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/catalogue/Props.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/cameras/CloseUpCameraController.h"
#include "player/UserDataService.h"

namespace Korrin::Services {

namespace {

constexpr int GlovesFurnitureTypeId = 30;
/// Gloves are shown as hands would hold them.
constexpr auto GlovesHandpose = "Animations/Gloves_Handpose/Animations/Gloves_Handpose_All";
constexpr auto ProductPropsType = "product";
/// The pictures of a close-up are taken some levels down, but never below the close-up's least size.
constexpr int CloseUpTextureMipLevel = 5;

/// A props product takes its first colour, or white, on the parts named for it.
void TintProps(const Handle<Transform>& props, const DB::Props& row)
{
    // The names are matched with their capital: a part called "BagColor" is tinted, one called
    // "bagcolor" is not.
    const auto colors = row.GetPropsColors();
    MaterialPropertyBlock block;
    block.SetColor("_Color", colors.empty() ? Color::White : colors.front());
    for (const auto& renderer : props->GetComponentsInChildren<Renderer>())
        if (const std::string& name = renderer->Name();
            name.find("Colour") != std::string::npos || name.find("Color") != std::string::npos)
            renderer->SetPropertyBlock(block);
}

}

Handle<CloseUpCameraController> CloseUpCameraService::Controller()
{
    // Looked up again for as long as the handle is empty, so a controller that enters the scene
    // after this service is still found.
    if (!_controller)
        _controller = Scene::FindFirst<CloseUpCameraController>();
    return _controller;
}

void CloseUpCameraService::SetEnabled(bool on)
{
    if (const auto controller = Controller())
        controller->SetEnabled(on);
}

void CloseUpCameraService::ShowAsset(const Ptr<DB::Product>& product)
{
    const auto controller = Controller();
    if (!controller || !product)
        return;
    // An item id settles the kind: when the garment cannot be made, the props are not tried in its
    // place.
    const Handle<Transform> shown = product->ItemId != 0 ? ShowItem(*product) : ShowProps(*product);
    if (!shown)
        return;
    shown->GetObject()->SetActive(true);
    controller->ShowProduct(shown, product->CloseUpOffset(), Quaternion::Euler(product->CloseUpRotation()),
                            Vector3::One);
    // Reached only once a model is on show; after a failed attempt the game keeps its previous
    // close-up product.
    if (const auto game = GameController::Instance()) {
        game->CurrentCloseupProduct = product;
        game->CurrentProductCloseup = product->CloseUpOffset();
    }
}

Handle<Transform> CloseUpCameraService::ShowItem(const DB::Product& product)
{
    // Tests the kept handle, not just the key: an empty one falls through to a new spawn, which
    // overwrites the entry.
    if (const auto root = _itemDictionary.ValueOr(product.ProductId))
        return root->GetTransform();
    const auto game = GameController::Instance();
    // The scene is searched only when there is no game controller. A game controller without a
    // package service yields none, and nothing is shown.
    const auto packages = game ? game->AssetVornService : Scene::FindFirst<AssetVornService>();
    const auto data = UserDataService::Instance();
    const auto item = data->GetItem(product.ItemId);
    if (!packages || !item)
        return {};
    const auto behaviour = data->GetProductBehaviour(product.ProductBehaviourId);
    // Either of the two sold types is enough: types 12 and 30 give the hand pose, 12 and 14 an
    // empty pose path.
    const bool isGloves = behaviour && (behaviour->SoldFurnitureTypeId1 == GlovesFurnitureTypeId ||
                                        behaviour->SoldFurnitureTypeId2 == GlovesFurnitureTypeId);
    const auto root =
        packages->SpawnBakedAssetCloseUp(item->VornFileName(), isGloves ? GlovesHandpose : "", {},
                                         CloseUpTextureMipLevel, AssetVornService::BoutiqueBakedAssetCloseup);
    if (!root)
        return {};
    _itemDictionary[product.ProductId] = root;
    return root->GetTransform();
}

Handle<Transform> CloseUpCameraService::ShowProps(const DB::Product& product)
{
    if (product.PropsId == 0)
        return {};
    if (const auto shown = _propsDictionary.ValueOr(product.ProductId))
        return shown;
    const auto game = GameController::Instance();
    const auto props = UserDataService::Instance()->GetProps(product.PropsId);
    // Only the props' "product" model will do, and it needs both a bundle and a path. Unlike a
    // garment, it also needs the game controller, which does the spawning.
    const auto model = props ? props->GetPropsOfType(ProductPropsType) : std::nullopt;
    if (!game || !model || model->BundleName.empty() || model->ResourcePath.empty())
        return {};
    const auto shown = game->SpawnPropsProduct(model->BundleName, model->ResourcePath);
    if (!shown)
        return {};
    // Tinted once, at the spawn; a later show returns the kept model with the colour it already
    // has.
    TintProps(shown, *props);
    _propsDictionary[product.ProductId] = shown;
    return shown;
}

void CloseUpCameraService::ApplyProductNewZoomSetting(const Ptr<DB::Product>& product, Vector3 offset)
{
    const auto controller = Controller();
    // This lookup never spawns: a garment has to be on show already. Only the offset is replaced,
    // and the rotation stays the product's own.
    const auto root = product ? _itemDictionary.ValueOr(product->ProductId) : nullptr;
    if (controller && root)
        controller->ApplyProductNewSetting(root->GetTransform(), offset, Quaternion::Euler(product->CloseUpRotation()),
                                           Vector3::One);
}

void CloseUpCameraService::HideAsset(int productId)
{
    const auto controller = Controller();
    const auto game = GameController::Instance();
    // The key is tested apart from the handle, so an entry whose model is gone is still erased and
    // does not linger in the map.
    if (_itemDictionary.contains(productId)) {
        const auto root = _itemDictionary.ValueOr(productId);
        _itemDictionary.erase(productId);
        if (!root)
            return;
        if (controller)
            controller->HideProduct(root->GetTransform());
        // Done before the despawn, after which the root is no longer this service's to change.
        root->GetObject()->SetLayerRecursively(Layers::Default);
        if (const auto packages = game ? game->AssetVornService : Scene::FindFirst<AssetVornService>())
            packages->DespawnBakedAssetCloseUp(root);
    } else if (_propsDictionary.contains(productId)) {
        const auto shown = _propsDictionary.ValueOr(productId);
        _propsDictionary.erase(productId);
        if (!shown)
            return;
        if (controller)
            controller->HideProduct(shown);
        if (game)
            game->DespawnPropsProduct(shown);
    }
}

void CloseUpCameraService::HideAll()
{
    // The ids are gathered before anything is hidden, because `HideAsset` erases from the very
    // maps they come from. Garments 3 and 7 with props 9 give 3, 7, 9.
    std::vector<int> productIds = _itemDictionary.Keys();
    for (const int productId : _propsDictionary.Keys())
        if (std::ranges::find(productIds, productId) == productIds.end())
            productIds.push_back(productId);
    for (const int productId : productIds)
        HideAsset(productId);
}

}
