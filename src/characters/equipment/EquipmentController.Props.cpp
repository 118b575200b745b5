/*
 * Hangs things on the character that are not worn items: animation props, kept by name, and baked
 * or props products, kept by the transform they hang from. Each kind has its own map with at most
 * one entry for a key, and despawning goes through that map, so a thing has to be recorded there
 * to be handed back. Baked products come from the package service, the others from the prop
 * source. A baked package can also be loaded ahead and held for as long as the caller keeps a
 * token.
 */
#include "characters/equipment/EquipmentController.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Log.h"
#include "services/analytics/VessaCrashReporter.h"

namespace Korrin::Services {

namespace {

constexpr int BakedProductMipLevel = 5;

void Hang(Transform& product, const Handle<Transform>& parent, Vector3 offset, Vector3 rotation, Vector3 scale)
{
    // The pose is relative to the parent, with the rotation given as Euler angles.
    product.GetObject()->SetActive(true);
    product.SetParent(parent, false);
    product.SetLocalPose(offset, Quaternion::Euler(rotation), scale);
}

template <class Products>
bool CanSpawn(const Products& products, const Handle<Transform>& parent, std::string_view kind)
{
    // The null check comes first because the other warning reads the parent's name.
    if (!parent)
        Log::Warning("Cannot spawn {} product without a parent. Ignoring.", kind);
    else if (products.contains(parent))
        Log::Warning("Cannot spawn {} product on {} that already has attached product. Ignoring.", kind,
                     parent->Name());
    return parent && !products.contains(parent);
}

/// Takes the product under the parent out of the map; none, with a warning, when there is none.
template <class Products>
typename Products::mapped_type TakeProduct(Products& products, const Handle<Transform>& parent, std::string_view kind)
{
    // The product is read before the erase drops it. The erase count decides success, so an entry
    // whose product is null still counts as taken and gives no warning.
    const auto product = products.ValueOr(parent);
    if (products.erase(parent) > 0)
        return product;
    if (parent)
        Log::Warning("Cannot despawn {} product on {} that is empty.", kind, parent->Name());
    else
        Log::Warning("Cannot despawn {} product without a parent.", kind);
    return {};
}

}

Handle<IPropSource> EquipmentController::Props() const
{
    return PropSource ? PropSource : Handle<IPropSource>(::GameController::Instance());
}

void EquipmentController::EquipAnimationProps(const std::string& propsName)
{
    if (_props.contains(propsName))
        return Log::Warning("{} cannot equip prop {} that is already equipped. Ignoring.", CharacterComponent->Name(),
                            propsName);
    // When the source gives no prop, nothing is recorded and the name stays free for another try.
    const Handle<Transform> prop = Props()->SpawnAnimationProps(propsName);
    if (!prop)
        return;
    const auto root = prop->GetComponent<VornRootComponent>();
    if (!root)
        return Log::Warning("{} cannot equip prop {} that has no VornRootComponent. Ignoring.",
                            CharacterComponent->Name(), propsName);
    CharacterComponent->Apply(root);
    _props.Add(propsName, root);
}

void EquipmentController::UnequipAnimationProps(const std::string& propsName)
{
    // The entry goes even if its root is null by now; in that case there is nothing to hand back
    // to the source.
    const Handle<VornRootComponent> root = _props.ValueOr(propsName);
    if (_props.erase(propsName) == 0)
        return Log::Warning("{} cannot unequip prop {} that is not equipped. Ignoring.", CharacterComponent->Name(),
                            propsName);
    CharacterComponent->Unapply(root);
    if (root)
        Props()->DespawnAnimationProps(root->GetTransform());
}

void EquipmentController::UnequipAllAnimationProps()
{
    // Each call erases from _props, so the loop runs over the keys and not over the map itself.
    for (const std::string& name : _props.Keys())
        UnequipAnimationProps(name);
}

void EquipmentController::SpawnBakedProduct(const std::string& templateVornFileName,
                                            const std::string& textureVornFileName, Handle<Transform> parent,
                                            Vector3 offset, Vector3 rotation, Vector3 scale)
{
    if (!CanSpawn(_bakedProducts, parent, "baked"))
        return;
    // A null product is thrown as an error so that it ends like any other failure: a breadcrumb, a
    // log entry and no exception for the caller. The template name serves the breadcrumb alone;
    // the texture file is what gets spawned.
    try {
        const auto product = AssetVornService->SpawnBakedAsset(textureVornFileName, {}, {}, BakedProductMipLevel,
                                                               AssetVornService::BoutiqueBakedAssetFashion);
        if (!product)
            throw FileError("Cannot spawn {}", textureVornFileName);
        Hang(*product->GetTransform(), parent, offset, rotation, scale);
        // Recorded last, so a spawn that fails leaves the parent free for another try.
        _bakedProducts.Add(parent, product);
    } catch (const std::exception& error) {
        Vessa::Diagnostics::VessaCrashReporter::StaticLogBreadCrumbs(
            fmt::format("SpawnBakedProduct,template:{},texture:{},parent:{}", templateVornFileName, textureVornFileName,
                        parent->Name()));
        Log::Exception(error);
    }
}

// Loads the package ahead and calls ready afterwards. The caller must keep the returned token
// until the product is spawned, since dropping it releases the package.
std::shared_ptr<void> EquipmentController::PrepareBakedProduct(const std::string& textureVornFileName,
                                                               std::function<void()> ready)
{
    struct Hold {
        Handle<Korrin::Services::AssetVornService> Packages;
        std::string Path;
        bool IsHeld = false;

        ~Hold()
        {
            // IsHeld is set only after HoldPackages, so a token dropped before the load ends
            // releases nothing.
            if (IsHeld && Packages)
                Packages->ReleasePackages({Path});
        }
    };
    // Without a package service ready runs before this returns, and the token is null.
    if (!AssetVornService) {
        ready();
        return {};
    }
    const auto hold = std::make_shared<Hold>(AssetVornService, textureVornFileName);
    // The callback has only a weak pointer, so it does not keep the token alive: if the caller has
    // let go, no hold is taken, but ready still runs. The mip level and fashion match those of
    // SpawnBakedProduct, so what is loaded ahead is what it will ask for.
    AssetVornService->PreloadVorn({textureVornFileName}, {},
                                  [held = std::weak_ptr(hold), ready = std::move(ready)](bool) {
                                      // The read-ahead lets go of the package once this returns.
                                      if (const auto hold = held.lock(); hold && hold->Packages) {
                                          hold->Packages->HoldPackages({hold->Path});
                                          hold->IsHeld = true;
                                      }
                                      ready();
                                  },
                                  {}, {}, {BakedProductMipLevel, AssetVornService::BoutiqueBakedAssetFashion});
    return hold;
}

void EquipmentController::DespawnBakedProduct(Handle<Transform> parent)
{
    if (const auto product = TakeProduct(_bakedProducts, parent, "baked"))
        AssetVornService->DespawnBakedAsset(product);
}

void EquipmentController::DespawnAllBakedProducts()
{
    for (const Handle<Transform>& parent : _bakedProducts.Keys())
        DespawnBakedProduct(parent);
}

void EquipmentController::SpawnPropsProduct(const std::string& propsBundleName, const std::string& propsResourcePath,
                                            Handle<Transform> parent, Vector3 offset, Vector3 rotation, Vector3 scale)
{
    if (!CanSpawn(_propsProducts, parent, "props"))
        return;
    // No product means no entry, so the parent can be tried again.
    if (const Handle<Transform> product = Props()->SpawnPropsProduct(propsBundleName, propsResourcePath)) {
        Hang(*product, parent, offset, rotation, scale);
        _propsProducts.Add(parent, product);
    }
}

void EquipmentController::DespawnPropsProduct(Handle<Transform> parent)
{
    if (const auto product = TakeProduct(_propsProducts, parent, "props"))
        Props()->DespawnPropsProduct(product);
}

void EquipmentController::DespawnAllPropsProducts()
{
    // DespawnPropsProduct erases each entry, hence the loop over keys.
    for (const Handle<Transform>& parent : _propsProducts.Keys())
        DespawnPropsProduct(parent);
}

}
