#include "world/furniture/FurnitureController.h"

#include "app/GameController.h"
#include "assets/vorn/VornRootComponent.h"
#include "bundles/loaders/AssetBundleTextureLoader.h"
#include "characters/packages/AssetVornService.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "engine/animation/Animation.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "world/furniture/MaterialChanger.h"
#include "world/shop/StructureViewExtensions.h"

namespace {

/// How high an edited piece floats, and how fast it gets there.
constexpr float Lift = 0.25f;
constexpr float LiftDuration = 0.15f;
/// Stock on furniture is seen from afar.
constexpr int BakedTextureMipLevel = 6;
constexpr int BakedMinTextureResolution = 128;

}

void FurnitureController::Init(const DB::Furniture& furniture)
{
    _furnitureTypeId = furniture.FurnitureTypeId;
    const auto children = GetTransform()->Children();
    ArtRoot = children.empty() ? GetTransform() : children.front();
    const auto models = ArtRoot->Children();
    ArtModel = models.empty() ? ArtRoot : models.front();
    Renderers = ArtRoot->GetComponentsInChildren<Renderer>();
    Locators = StructureViewExtensions::GetSortedTransformsWithPrefix(*ArtRoot, "Loc_");
    Spots = StructureViewExtensions::GetSortedTransformsWithPrefix(*ArtRoot, "Spot_");
    _displayGraphicsRenderer = nullptr;
    for (const auto& renderer : Renderers)
        if (const auto material = renderer->SharedMaterial();
            material && Strings::ToLower(material->Name()) == "display_graphic" && !_displayGraphicsRenderer)
            _displayGraphicsRenderer = renderer;
    FindColourVariations(furniture.FurnitureName);
    StartAnimations();
}

void FurnitureController::FindColourVariations(const std::string& furnitureName)
{
    _assets = ArtRoot->GetComponentsInChildren<VornRootComponent>();
    if (!MaterialChanger)
        MaterialChanger = GetOrAddComponent<::MaterialChanger>();
    MaterialChanger->Textures.clear();
    for (const auto& asset : _assets)
        for (const auto& texture : asset->Textures)
            MaterialChanger->Textures.push_back(texture.As<Texture>());
    MaterialChanger->TargetMaterialName = furnitureName + "_L01";
    MaterialChanger->Renderers = Renderers;
}

void FurnitureController::StartAnimations()
{
    for (const auto& animation : ArtRoot->GetComponentsInChildren<Animation>())
        animation->PlayAutomatically = false;
}

float FurnitureController::Height() const
{
    std::optional<Bounds> bounds;
    for (const auto& renderer : Renderers) {
        if (!renderer)
            continue;
        const Bounds each = renderer->WorldBounds();
        if (bounds)
            bounds->Encapsulate(each);
        else
            bounds = each;
    }
    return bounds ? bounds->Max().Y - GetTransform()->Position().Y : 0;
}

void FurnitureController::SpawnHangers()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    for (const auto& locator : Locators) {
        const auto hanger = game->SpawnAnimationProps(HangerName.empty() ? "Hanger2_L01" : HangerName);
        if (!hanger)
            continue;
        hanger->SetParent(ArtModel, false);
        hanger->SetPosition(locator->Position());
        hanger->SetRotation(locator->Rotation());
        hanger->SetLocalScale(Vector3::One);
        _hangers.push_back(hanger);
    }
}

void FurnitureController::DespawnHangers()
{
    const auto game = GameController::Instance();
    for (const auto& hanger : std::exchange(_hangers, {}))
        if (hanger && game)
            game->DespawnAnimationProps(hanger);
}

void FurnitureController::ShowProps(const DB::Props& props)
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    const std::vector<Color> colours = props.GetPropsColors();
    for (const auto& locator : Locators) {
        // "Loc_<type>_NN" names the type of props that it takes.
        const auto parts = Strings::Split(locator->Name(), '_');
        if (parts.size() < 3)
            continue;
        const auto model = props.GetPropsOfType(parts[1]);
        const auto shown = model ? game->SpawnPropsProduct(model->BundleName, model->ResourcePath) : nullptr;
        if (!shown)
            continue;
        shown->SetParent(locator, false);
        shown->SetLocalPosition(Vector3::Zero);
        shown->SetLocalRotation(Quaternion::Identity);
        shown->SetLocalScale(Vector3::One);
        if (!colours.empty()) {
            MaterialPropertyBlock block;
            block.SetColor("_Color", colours[_props.size() % colours.size()]);
            for (const auto& renderer : shown->GetComponentsInChildren<Renderer>())
                if (renderer->Name().find("Colo") != std::string::npos)
                    renderer->SetPropertyBlock(block);
        }
        _props.push_back(shown);
    }
    ShowDisplayGraphics(props);
}

void FurnitureController::ShowBakedProduct(const DB::Product& product, const DB::Item& item, Vector3 scale)
{
    const auto game = GameController::Instance();
    const auto packages = game ? game->AssetVornService : nullptr;
    if (!packages)
        return;
    for (const auto& locator : Locators) {
        // "Loc_<type>_NN" takes props of a type, the others a product as it is worn.
        if (!locator || std::ranges::count(locator->Name(), '_') > 1)
            continue;
        const auto baked =
            packages->SpawnBakedAsset(item.VornFileName(), {}, {}, BakedTextureMipLevel, BakedMinTextureResolution);
        if (!baked)
            continue;
        baked->GetObject()->SetActive(true);
        baked->GetTransform()->SetParent(locator, false);
        baked->GetTransform()->SetLocalPosition(product.Offset());
        baked->GetTransform()->SetLocalEulerAngles(product.Rotation());
        baked->GetTransform()->SetLocalScale(scale);
        _baked.push_back(baked);
    }
}

void FurnitureController::ClearStock()
{
    const auto game = GameController::Instance();
    for (const auto& baked : std::exchange(_baked, {}))
        if (baked && game && game->AssetVornService)
            game->AssetVornService->DespawnAsset(baked);
    for (const auto& prop : std::exchange(_props, {}))
        if (prop && game)
            game->DespawnPropsProduct(prop);
    if (_displayGraphicsRenderer)
        _displayGraphicsRenderer->SetPropertyBlock({});
    if (const auto held = std::exchange(_displayGraphicsLoader, nullptr))
        held->Unload();
}

void FurnitureController::DisplayStock(float share)
{
    // The locators go, with what hangs on them, from the last.
    const int shown = static_cast<int>(std::ceil(Math::Clamp01(share) * float(Locators.size())));
    for (int each = 0; each < std::ssize(Locators); ++each)
        if (Locators[each])
            Locators[each]->GetObject()->SetActive(each < shown);
}

void FurnitureController::RaiseFurniture()
{
    if (ArtModel && ArtModel != ArtRoot)
        Tweens::LocalMove(ArtModel, Axis::Y, Lift, LiftDuration);
}

void FurnitureController::LowerFurniture()
{
    if (ArtModel && ArtModel != ArtRoot)
        Tweens::LocalMove(ArtModel, Axis::Y, 0, LiftDuration);
}

void FurnitureController::PlayAnimation(int index, bool backwards)
{
    const auto animation = ArtRoot ? ArtRoot->GetComponentInChildren<Animation>() : nullptr;
    if (!animation || index < 0 || index >= animation->ClipCount())
        return;
    const auto& state = animation->States().at(index);
    state->Speed = backwards ? -1.0f : 1.0f;
    animation->Play(state->Name);
}

void FurnitureController::ShowDisplayGraphics(const DB::Props& props)
{
    if (!_displayGraphicsRenderer || props.DisplayGraphicsBundleName.empty())
        return;
    const auto loader =
        AssetBundleTextureLoader::GetOrCreate(props.DisplayGraphicsBundleName, props.DisplayGraphicsResourcePath);
    loader->Load().RunToEnd();
    MaterialPropertyBlock block;
    if (loader->Texture())
        block.SetTexture("_MainTex", loader->Texture().As<Texture>());
    _displayGraphicsRenderer->SetPropertyBlock(block);
    if (const auto held = std::exchange(_displayGraphicsLoader, loader); held && held != loader)
        held->Unload();
}

DESCRIBE(FurnitureController)
{
    Base<Component>();
    FIELDS(MaterialChanger, HangerName);
}
