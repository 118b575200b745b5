/*
 * Finds the parts of a furniture piece by their names, dresses them with hangers, baked stock,
 * props, colours and graphics, and lifts, turns or animates the model. Init comes first, because
 * the other methods work on the art root, model, renderers, locators and spots it collects. Each
 * Spawn method adds what it makes to a list, and its Despawn twin empties that list and hands the
 * contents back through the GameController. A locator's name decides whether it takes baked stock
 * or props, so the two can be spawned side by side.
 */
#include "world/furniture/FurnitureController.h"

#include "assets/vorn/VornRootComponent.h"
#include "bundles/loaders/AssetBundleTextureLoader.h"
#include "characters/packages/AssetVornService.h"
#include "controller/GameController.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/tween/Tweens.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/analytics/Milestones.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/MaterialChanger.h"
#include "world/shop/StructureViewExtensions.h"

namespace {

/// How high an edited piece floats, and how it squashes as it goes.
constexpr Vector3 Lift{0, 0.5f, 0};
constexpr float LiftDuration = 0.2f;
constexpr Vector3 LiftSquash{0.8f, 1.3f, 0.8f};
constexpr float LiftSquashDuration = 0.15f;
/// Stock on furniture is seen from afar.
constexpr int BakedTextureMipLevel = 6;
/// The turn of a piece on show: a whole number of degrees either way, in a whole number of seconds.
constexpr int MostRotation = 360;
constexpr int ShortestTurn = 10, LongestTurn = 60;
/// Where the fire burns, above the piece's root.
constexpr Vector3 FirePosition{0, 1, 0};
/// Gloves lie on their display as hands would hold them.
constexpr const char* GlovesHandpose = "Animations/Gloves_Handpose/Animations/Gloves_Handpose_All";

// The match is exact, so a child called "Collider2" could still be taken for the model.
bool IsPartOfTheStructure(const Handle<Transform>& child)
{
    return child->Name() == "Collider" || child->Name() == "Touch";
}

// Looks through every material slot of the renderer and passes over empty ones, whereas
// FirstWithMaterialNamed compares just the single shared material.
bool HasMaterialNamed(const Renderer& renderer, std::string_view name)
{
    return std::ranges::any_of(renderer.SharedMaterials,
                               [&](const Handle<Material>& material) { return material && material->Name() == name; });
}

Handle<Renderer> FirstWithMaterialNamed(const std::vector<Handle<Renderer>>& renderers, std::string_view name)
{
    for (const auto& renderer : renderers)
        if (const auto material = renderer->SharedMaterial(); material && material->Name() == name)
            return renderer;
    return nullptr;
}

}

// The order matters: the colour search needs the name and the renderers, and the animations need
// the number of spots.
void FurnitureController::Init()
{
    const auto children = GetTransform()->Children();
    // The first child holds the art; a piece without children is its own art root.
    ArtRoot = children.empty() ? GetTransform() : children.front();
    ArtModel = nullptr;
    for (const auto& child : ArtRoot->Children())
        if (!IsPartOfTheStructure(child)) {
            ArtModel = child;
            break;
        }
    // Art without a model of its own is a bare placeholder: it is lifted and coloured as a whole.
    if (!ArtModel)
        ArtModel = ArtRoot;
    // A name set beforehand wins. The model may carry it as it is or with "_L01", so "Sofa"
    // accepts "Sofa" and "Sofa_L01"; another name is only logged and the set-up goes on.
    if (FurnitureName.empty())
        FurnitureName = ArtModel->Name();
    if (ArtModel->Name() != FurnitureName && ArtModel->Name() != FurnitureName + "_L01")
        Log::Warning("Please check furniture name {0} != art model name {1}", FurnitureName, ArtModel->Name());
    Renderers = ArtModel->GetComponentsInChildren<Renderer>();
    FindColourVariations();
    // The lower-case prefix is tried only when the first finds nothing, so a piece that mixes both
    // spellings uses its "Loc_" ones alone. The order of this list is the order in which
    // DisplayStock keeps locators.
    Locators = StructureViewExtensions::GetSortedTransformsWithPrefix(*ArtRoot, "Loc_");
    if (Locators.empty())
        Locators = StructureViewExtensions::GetSortedTransformsWithPrefix(*ArtRoot, "loc_");
    Spots = StructureViewExtensions::GetSortedTransformsWithPrefix(*ArtRoot, "Spot_");
    DisplayGraphicsRenderer = FirstWithMaterialNamed(Renderers, "Display_Graphic");
    if (!DisplayGraphicsRenderer)
        DisplayGraphicsRenderer = FirstWithMaterialNamed(Renderers, "display_graphic");
    SetUpAnimations();
}

// Fills the MaterialChanger afresh with the renderers to colour and the textures to choose from.
// Both lists are cleared first, so a repeated Init does not double them.
void FurnitureController::FindColourVariations()
{
    if (!MaterialChanger)
        MaterialChanger = GetOrAddComponent<::MaterialChanger>();
    // The variations colour the piece's own material, which is named after it.
    MaterialChanger->TargetMaterialName = FurnitureName;
    MaterialChanger->Renderers.clear();
    // The plain name goes first and the first name that matches any renderer ends the search. If
    // "Sofa" finds none, "Sofa_L01" is tried; if both fail, the target name stays "Sofa" with no
    // renderers.
    for (const std::string& name : {FurnitureName, FurnitureName + "_L01"}) {
        for (const auto& renderer : Renderers)
            if (HasMaterialNamed(*renderer, name))
                MaterialChanger->Renderers.push_back(renderer);
        if (!MaterialChanger->Renderers.empty()) {
            MaterialChanger->TargetMaterialName = name;
            break;
        }
    }
    MaterialChanger->Textures.clear();
    const auto package = ArtRoot->GetComponent<VornRootComponent>();
    if (!package)
        return;
    // An exception here is logged and goes no further, so Init still finds the locators and
    // animations; the textures gathered before it stay in the list.
    try {
        for (const auto& texture : package->Textures)
            if (texture && texture->Name().starts_with(FurnitureName))
                MaterialChanger->Textures.push_back(texture.As<Texture>());
        // Only a package with no textures at all falls back to the main textures of its materials,
        // and those are taken whatever their names are.
        if (package->Textures.empty())
            for (const auto& material : package->Materials)
                if (material && material->MainTexture())
                    MaterialChanger->Textures.push_back(material->MainTexture());
    } catch (const std::exception& error) {
        Milestones::Breadcrumb("FurnitureController has problem , vornComponent:" + package->GetObject()->Name());
        Log::Exception(error);
    }
}

Handle<Animation> FurnitureController::ArtAnimation() const
{
    return ArtRoot ? ArtRoot->GetComponentInChildren<Animation>() : nullptr;
}

void FurnitureController::SetUpAnimations()
{
    AnimationStateNames.clear();
    // Every Animation under the art stops playing by itself, though only the one that ArtAnimation
    // finds has its states listed and played.
    for (const auto& each : ArtRoot->GetComponentsInChildren<Animation>())
        each->PlayAutomatically = false;
    const auto animation = ArtAnimation();
    if (!animation)
        return;
    const auto& states = animation->States();
    // Each state gets its own index as its layer, so no two share one. An empty state still adds
    // an empty name, which keeps the names in step with the indices.
    for (int each = 0; each < std::ssize(states); ++each) {
        if (states[each])
            states[each]->Layer = each;
        AnimationStateNames.push_back(states[each] ? states[each]->Name : std::string());
    }
    // The states past the spots' own run by themselves; the first of them starts here.
    if (AnimationStateNames.size() > Spots.size()) {
        // With 3 spots and 5 states, indices 0 to 2 belong to the spots and index 3 starts here.
        AnimationIndex = int(Spots.size());
        PlayAnimation();
    }
}

// Measures from the piece's root to the highest point of its renderers, not from their lowest
// point: a top at 3.2 over a root at 0.2 gives 3. Without renderers the height is 0.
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
        // The hanger takes its place from the locator but hangs under the model, so it moves along
        // when the model is lifted or turned.
        hanger->SetParent(ArtModel, false);
        hanger->SetPosition(locator->Position());
        hanger->SetRotation(locator->Rotation());
        hanger->SetLocalScale(Vector3::One);
        Hangers.push_back(hanger);
    }
}

// The list is swapped for an empty one before the loop, so a second call has nothing left to give
// back.
void FurnitureController::DespawnHangers()
{
    const auto game = GameController::Instance();
    for (const auto& hanger : std::exchange(Hangers, {}))
        if (hanger && game)
            game->DespawnAnimationProps(hanger);
}

void FurnitureController::SpawnBakedAssets()
{
    const auto game = GameController::Instance();
    const auto packages = game ? game->AssetVornService : nullptr;
    if (!packages)
        return;
    const bool isGloves = FurnitureTypeId == int(FurnitureTypeIds::display_gloves);
    for (const auto& locator : Locators) {
        // A locator that names a props type is left for SpawnProps.
        if (!locator || !GetLocatorPropsType(*locator).empty())
            continue;
        const auto baked = packages->SpawnBakedAsset(BakedAssetTextureVornFileName, isGloves ? GlovesHandpose : "", {},
                                                     BakedTextureMipLevel,
                                                     Korrin::Services::AssetVornService::BoutiqueBakedAssetFurniture);
        if (!baked)
            continue;
        baked->GetObject()->SetActive(true);
        baked->GetTransform()->SetParent(locator, false);
        // The offset is copied for each item, so the heel and shoe heights of one pair do not add
        // up on the next.
        Vector3 position = BakedAssetOffset;
        // Shoes on a table stand on their soles.
        if (FurnitureTypeId == int(FurnitureTypeIds::table))
            position.Y += baked->HeelHeight + baked->ShoeHeight + BakedAssetShoeHeight;
        baked->GetTransform()->SetLocalPosition(position);
        baked->GetTransform()->SetLocalEulerAngles(BakedAssetRotation);
        baked->GetTransform()->SetLocalScale(BakedAssetScale);
        Assets.push_back(baked);
    }
}

void FurnitureController::DespawnBakedAssets()
{
    const auto game = GameController::Instance();
    for (const auto& baked : std::exchange(Assets, {}))
        if (baked && game && game->AssetVornService)
            game->AssetVornService->DespawnBakedAsset(baked);
}

// The type is the second part of a name with at least three: "Loc_Hat_01" gives "Hat", while
// "Loc_01" gives an empty string and so takes baked stock.
std::string FurnitureController::GetLocatorPropsType(const Transform& locator)
{
    const auto parts = Strings::Split(locator.Name(), '_');
    return parts.size() >= 3 ? std::string(parts[1]) : std::string();
}

void FurnitureController::SpawnProps()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    for (const auto& locator : Locators) {
        const std::string type = locator ? GetLocatorPropsType(*locator) : std::string();
        const PropsMapping* mapping = type.empty() ? nullptr : GetPropsMappingFromType(type);
        // No type in the name, or a type without a mapping, leaves the locator bare.
        if (!mapping)
            continue;
        const auto shown = game->SpawnPropsProduct(mapping->PropsBundleName, mapping->PropsResourcePath);
        // A product that fails to spawn is reported and skipped, so the remaining locators are
        // still filled.
        if (!shown) {
            Milestones::Breadcrumb(fmt::format("props is null {0}", mapping->PropsBundleName));
            Log::Exception(std::runtime_error("props is null"));
            continue;
        }
        shown->SetParent(locator, false);
        shown->SetLocalPosition(Vector3::Zero);
        shown->SetLocalRotation(Quaternion::Identity);
        shown->SetLocalScale(Vector3::One);
        Props.push_back(shown);
    }
}

void FurnitureController::DespawnProps()
{
    const auto game = GameController::Instance();
    for (const auto& prop : std::exchange(Props, {}))
        if (prop && game)
            game->DespawnPropsProduct(prop);
}

// Letter case is ignored and the first match wins. The pointer leads into PropsMappings, so it
// must not be kept across a change to that list.
const FurnitureController::PropsMapping* FurnitureController::GetPropsMappingFromType(std::string_view propsType) const
{
    const auto found = std::ranges::find_if(PropsMappings, [&](const PropsMapping& mapping) {
        return Strings::EqualsIgnoreCase(mapping.PropsType, propsType);
    });
    return found == PropsMappings.end() ? nullptr : &*found;
}

void FurnitureController::ChangePropsColor()
{
    for (std::size_t each = 0; each < Props.size(); ++each) {
        if (!Props[each])
            continue;
        MaterialPropertyBlock block;
        // Colours repeat in order: with 3 colours, props 0 to 4 take 0, 1, 2, 0, 1. The test for
        // an empty list also keeps the remainder from dividing by zero.
        block.SetColor("_Color", PropsColors.empty() ? Color::White : PropsColors[each % PropsColors.size()]);
        // Only renderers with "Colour" or "Color" in their names are tinted; the rest of the prop
        // keeps its look.
        for (const auto& renderer : Props[each]->GetComponentsInChildren<Renderer>())
            if (const std::string& name = renderer->Name();
                name.find("Colour") != std::string::npos || name.find("Color") != std::string::npos)
                renderer->SetPropertyBlock(block);
    }
}

void FurnitureController::ChangeDisplayGraphics()
{
    if (!DisplayGraphicsRenderer)
        return;
    // The new use is taken before the old one is released, so asking for the same graphic again
    // moves the count from 1 to 2 and back to 1, without reaching 0 in between.
    const auto loader = AssetBundleTextureLoader::GetOrCreate(DisplayGraphicsBundleName, DisplayGraphicsResourcePath);
    loader->Load().RunToEnd();
    MaterialPropertyBlock block;
    const Handle<Texture> texture = loader->Texture() ? loader->Texture().As<Texture>() : Handle<Texture>();
    // Without a texture the block stays empty, and the renderer falls back to what its material
    // shows.
    if (texture)
        block.SetTexture("_MainTex", texture);
    DisplayGraphicsRenderer->SetPropertyBlock(block);
    // Each load counts a use of the shared loader, so the use held before goes even when the loader is the same.
    if (const auto held = std::exchange(DisplayGraphicsTextureLoader, loader))
        held->Unload();
    DisplayGraphics = texture;
}

void FurnitureController::ResetDisplayGraphics()
{
    if (!DisplayGraphicsRenderer)
        return;
    // The renderer lets go of the texture before the loader that holds it is unloaded.
    DisplayGraphicsRenderer->SetPropertyBlock({});
    DisplayGraphics = nullptr;
    if (const auto held = std::exchange(DisplayGraphicsTextureLoader, nullptr))
        held->Unload();
}

// Rounding up keeps at least one locator for any share above zero: 5 locators at 0.5 give 2.5, so
// 3 stay. Locators inside the share are switched on again, so the stock can grow as well as
// shrink.
void FurnitureController::DisplayStock()
{
    // The locators go, with what hangs on them, from the last.
    const int shown = static_cast<int>(std::ceil(Math::Clamp01(DisplayStockPercentage) * float(Locators.size())));
    for (int each = 0; each < std::ssize(Locators); ++each)
        if (Locators[each])
            Locators[each]->GetObject()->SetActive(each < shown);
}

void FurnitureController::RaiseFurniture()
{
    if (!ArtModel || ArtModel == ArtRoot)
        return;
    // A squash still running would be taken for the model's own scale.
    _squash.Complete();
    // The target is a fixed local position, so raising a piece twice does not lift it higher.
    Tweens::LocalMove(ArtModel, Lift, LiftDuration).SetEase(Ease::OutQuad);
    // The squash multiplies the model's own scale, so a scale of 2, 2, 2 goes to 1.6, 2.6, 1.6.
    // The second loop runs it back, which ends the whole movement on the original scale after 0.3
    // seconds.
    _squash = Tweens::Scale(ArtModel, Vector3::Scale(ArtModel->LocalScale(), LiftSquash), LiftSquashDuration)
                  .SetEase(Ease::OutQuad)
                  .SetLoops(2, LoopType::Yoyo);
}

void FurnitureController::LowerFurniture()
{
    if (ArtModel && ArtModel != ArtRoot)
        Tweens::LocalMove(ArtModel, Vector3::Zero, LiftDuration).SetEase(Ease::InQuad);
}

// The speed is set each time because PlayAnimationBackwards leaves the same state at -1.
void FurnitureController::PlayAnimation()
{
    const auto animation = ArtAnimation();
    if (const auto state = animation ? GetAnimationState(*animation, AnimationIndex) : nullptr) {
        state->SetNormalizedTime(0);
        state->Speed = 1;
        animation->Play(state->Name);
    }
}

void FurnitureController::PlayAnimationBackwards()
{
    const auto animation = ArtAnimation();
    if (const auto state = animation ? GetAnimationState(*animation, AnimationIndex) : nullptr) {
        // Running backwards has to begin at the end of the clip, where the normalized time is 1.
        state->SetNormalizedTime(1);
        state->Speed = -1;
        animation->Play(state->Name);
    }
}

Ptr<AnimationState> FurnitureController::GetAnimationState(const Animation& animation, int animationIndex) const
{
    if (AnimationStateNames.empty()) {
        Log::Error("Cannot play animation for this furniture because there are none.");
        return nullptr;
    }
    // An index outside the list, a negative one included, makes at() throw; the caller then gets
    // null and plays nothing.
    try {
        return animation.State(AnimationStateNames.at(animationIndex));
    } catch (const std::exception& error) {
        Log::Error("{}: try get animation error: {}", FurnitureName, animationIndex);
        Log::Exception(error);
        return nullptr;
    }
}

void FurnitureController::ToggleRotateAnimation()
{
    if (IsRotating) {
        // The rewind needs the tween alive, so it comes before the kill and puts the model back at
        // the angle it started from.
        Tweens::Rewind(ArtModel);
        Tweens::Kill(ArtModel);
    } else if (ArtModel) {
        Random& random = Random::Shared();
        const float degrees = float(random.Next(-MostRotation, MostRotation + 1));
        const float seconds = float(random.Next(ShortestTurn, LongestTurn + 1));
        // Each loop goes on from where the last one ended, so 90 degrees in 30 seconds becomes a
        // steady 3 degrees a second without a jump back. The model serves as the id under which
        // the tween is found again to stop it.
        Tweens::LocalRotate(ArtModel, ArtModel->LocalEulerAngles() + Vector3{0, degrees, 0}, seconds,
                            RotateMode::Beyond360)
            .SetEase(Ease::Linear)
            .SetLoops(Tween::Endless, LoopType::Incremental)
            .SetId(ArtModel);
    }
    IsRotating = !IsRotating;
}

// Makes the fire on the first request and returns the same object afterwards. It starts inactive,
// so the caller has to switch it on, and the result is empty while there is no game, effect or art
// root.
Handle<SceneObject> FurnitureController::FireParticleSystem()
{
    if (_fireParticleSystem)
        return _fireParticleSystem;
    const auto game = GameController::Instance();
    if (!game || !game->FireEffect || !ArtRoot)
        return {};
    _fireParticleSystem = Instantiate(game->FireEffect, ArtRoot, false);
    _fireParticleSystem->GetTransform()->SetLocalPosition(FirePosition);
    _fireParticleSystem->SetActive(false);
    return _fireParticleSystem;
}

// Both fields may be left empty: Init adds a MaterialChanger, and SpawnHangers falls back to
// "Hanger2_L01".
DESCRIBE(FurnitureController)
{
    Base<Component>();
    FIELDS(MaterialChanger, HangerName);
}
