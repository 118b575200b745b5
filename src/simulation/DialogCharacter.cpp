/*
 * Keeps one figure under the dialog camera: places it, dresses it from a character's outfit or a
 * list of item ids, and loops face and body clips on it. Once constructed, the figure is hung from
 * the camera, moved to the dialog layer and then placed; dressing waits for a separate call.
 * Playback goes to an AnimationController where the figure has one, and otherwise straight to a
 * clip player with one layer for the face and one for each body region. Methods that touch the
 * figure first check that it is there.
 */
#include "simulation/DialogCharacter.h"

#include "assets/vorn/VornRootComponent.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "characters/animation/AnimationController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/catalogue/Character.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserCharacterWornItem.h"
#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Parse.h"
#include "services/analytics/StatisticsService.h"

using namespace Korrin::Services;
using Vessa::Vorn::AnimLayers;

namespace {

/// Where the dialog camera looks and where the character stands for it.
struct Placement {
    float Depth;
    float Near;
    float Far;
    Vector3 Position;
    float Turn;
    // Empty leaves the figure's present scale as it is; only Profile and ShareOutfit set one.
    std::optional<float> Scale;
};

std::optional<Placement> PlacementOf(DialogPosition position)
{
    switch (position) {
    case DialogPosition::Left: return Placement{3, 1.5f, 2.8f, {-0.62f, -1.38f, 2.25f}, -15, {}};
    case DialogPosition::Right: return Placement{3, 1.5f, 2.8f, {1.1f, -1.5f, 3}, 15, {}};
    case DialogPosition::Dressup: return Placement{2, 0.88f, 3.7f, {-1, -0.94f, 3.3f}, -10, {}};
    case DialogPosition::Profile: return Placement{4, 0.88f, 3.7f, {-0.59f, -0.63f, 3.3f}, -10, 0.7f};
    case DialogPosition::ShareOutfit: return Placement{4, 0.88f, 3.7f, {0, -0.7f, 3.3f}, -10, 0.8f};
    }
    // Reached only by a value outside the enumerators; SetPosition then moves nothing.
    return {};
}

/// Every single region of the body that a body clip may drive, from the upper body on; the head has its own clip.
std::vector<AnimLayers> BodyLayers()
{
    std::vector<AnimLayers> layers;
    // Doubling from 2 to 32768 passes through 15 values, each with a single bit set, so callers
    // ask for one region's clip at a time.
    for (int bit = 2; bit <= 32768; bit <<= 1)
        layers.push_back(static_cast<AnimLayers>(bit));
    return layers;
}

AssetVornService::ErrorCallback MissingFile()
{
    // The game is looked up when a file turns out to be missing, not when the callback is made, so
    // the callback does nothing if there is no game by then.
    return [](const std::string& file) {
        if (const Handle<GameController> game = GameController::Instance(); game && game->QoxaBundleUpdateService)
            game->QoxaBundleUpdateService->DownloadMissingFile(file);
    };
}

}

// The base class is initialised before the members, so `player` still holds its service when
// GetCharacter is called on it, and is moved into `_player` only afterwards. It must not be null.
DialogCharacter::DialogCharacter(int characterId, const Spawner& spawner, Handle<AssetVornService> packages,
                                 Ptr<::UserDataService> player, DialogPosition position, Quality quality,
                                 std::optional<std::vector<std::string>> clothList)
    : QoxaCharacter(CharacterType::Dialog, spawner, player->GetCharacter(characterId), std::move(packages), quality),
      Position(position), _player(std::move(player)), _clothList(std::move(clothList))
{
}

void DialogCharacter::OnConstructed()
{
    QoxaCharacter::OnConstructed();
    if (!CharacterComponent)
        return;
    // These calls are here and not in the constructor because SetupRootPosition and SetPosition
    // are virtual, and a base constructor would not reach a derived class's versions. The parent
    // comes first: SetPosition writes local values, which count from the camera.
    SetupRootPosition();
    SetLayer(DialogLayer);
    SetPosition(Position);
}

ItemList DialogCharacter::WearCloth() const
{
    // A list that is present but empty still counts: the character then wears nothing, rather than
    // the outfit of its definition.
    return _clothList ? GetWearCloth(*_clothList) : GetWearCloth(_definition);
}

ItemList DialogCharacter::GetWearCloth(const Ptr<DB::Character>& definition) const
{
    if (!definition)
        return {};
    const auto mine = _player->GetUserCharacterByCharacterId(definition->CharacterId);
    // The saved outfit needs both the player's own record of the character and the type staff. A
    // staff member without such a record falls through to the default list.
    if (mine && definition->CharacterType == "staff") {
        ItemList items;
        // A worn record whose item cannot be found is left out, so the list may be shorter than
        // the saved outfit.
        for (const auto& worn : _player->GetUserCharacterWornItemList(mine))
            if (const auto item = _player->GetItem(worn->ItemId))
                items.push_back(item);
        return items;
    }
    return _player->GetItemListForCharacter(definition->CharacterId);
}

ItemList DialogCharacter::GetWearCloth(const std::vector<std::string>& itemIds) const
{
    ItemList items;
    // Order and repeats are kept. The texts 12, x and 30 give items 12 and 30, provided both are
    // found.
    for (const auto& text : itemIds)
        if (const auto id = TryParseInt(text))
            if (const auto item = _player->GetItem(*id))
                items.push_back(item);
    return items;
}

void DialogCharacter::SetupRootPosition()
{
    const Handle<GameController> game = GameController::Instance();
    if (!game || !game->DialogCamera || !CharacterComponent)
        return;
    GetTransform()->SetParent(game->DialogCamera->GetTransform(), false);
    // Root and body both lose their rotation. CreateBody turned the body by 180 degrees, which
    // would otherwise add to the turn that SetPosition gives the root.
    GetTransform()->SetLocalRotation(Quaternion::Identity);
    if (const auto body = CharacterComponent->Body())
        body->GetTransform()->SetLocalRotation(Quaternion::Identity);
}

// The position is remembered even when there is no figure to move. The depth and clip planes
// belong to the shared dialog camera, so a call changes the view for everything that camera draws.
void DialogCharacter::SetPosition(DialogPosition position)
{
    Position = position;
    const auto placement = PlacementOf(position);
    if (!placement || !CharacterComponent)
        return;
    if (const Handle<GameController> game = GameController::Instance(); game && game->DialogCamera) {
        game->DialogCamera->Depth = placement->Depth;
        game->DialogCamera->NearClip = placement->Near;
        game->DialogCamera->FarClip = placement->Far;
    }
    GetTransform()->SetLocalPosition(placement->Position);
    GetTransform()->SetLocalEulerAngles({0, placement->Turn, 0});
    if (placement->Scale)
        GetTransform()->SetLocalScale({*placement->Scale, *placement->Scale, *placement->Scale});
}

// Placement comes first and happens even when the character stays the same; only the change of
// clothes is skipped then. The body and head are kept as they are, and so is the figure's name.
void DialogCharacter::ChangeCharacter(int characterId, DialogPosition position)
{
    SetPosition(position);
    const auto definition = _player->GetCharacter(characterId);
    if (definition == _definition || !EquipmentController)
        return;
    SetLayer(DefaultLayer);
    _definition = definition;
    // The list was made for the former character. If it stayed, WearCloth would go on giving it
    // instead of the new definition's outfit.
    _clothList.reset();
    EquipmentController->UnequipAllItems(false);
    EquipmentController->EquipAllItems(GetWearCloth(_definition), false);
    EquipmentController->PlayAssetAnimations();
    EquipmentController->AdjustHeelHeight();
    EquipmentController->ReloadJsonItems(Vessa::Vorn::CosmeticPart::All, true);
    // Back to the dialog layer only after the last garment is on, so that the recursive set
    // reaches the new pieces below the figure too.
    SetLayer(DialogLayer);
}

// Only the clothes and the heel height go. The figure and its definition stay, and the figure is
// left on the default layer.
void DialogCharacter::ResetToEmpty()
{
    SetLayer(DefaultLayer);
    if (!EquipmentController)
        return;
    EquipmentController->UnequipAllItems(false);
    EquipmentController->ResetHeelHeight();
}

void DialogCharacter::SetBodyActive(bool active)
{
    if (!CharacterComponent || !CharacterComponent->Body())
        return;
    // Only the child named girl_body is switched; the head keeps its own state.
    if (const Handle<Transform> girl = CharacterComponent->Body()->GetTransform()->Find("girl_body"))
        girl->GetObject()->SetActive(active);
}

void DialogCharacter::PlayIdleAnimation()
{
    PlayIdleAnimation(AssetVornService::GetAnimationPath(IdleFaceAnimationAssetId),
                      AssetVornService::GetAnimationPath(IdleBodyAnimationAssetId));
}

void DialogCharacter::PlayIdleAnimation(const std::string& facePath, const std::string& bodyPath)
{
    if (!CharacterComponent)
        return;
    // CreateAnimator gives this controller to customers, staff and feeders, so a dialog figure has
    // one only if its object already carried it; otherwise the clip player below is used. Both
    // paths are set before SetPose, so that face and body change together.
    if (const auto controller = GetObject()->GetComponent<AnimationController>()) {
        controller->BodyAnimation = {bodyPath, AnimationSettingsLoadFrom::StreamingAssets};
        controller->HeadAnimation = {facePath, AnimationSettingsLoadFrom::StreamingAssets};
        controller->SetPose();
        return;
    }
    // The figure may be taken away within this tenth of a second, which is why ResetLocalTransform
    // checks for it again.
    if (const Handle<GameController> game = GameController::Instance())
        game->Delay(0.1f, Weak(this, &DialogCharacter::ResetLocalTransform));
    PlayAnimation(facePath, bodyPath);
}

// Works like the idle, but through the controller's action slots. Without a controller the action
// loops just as an idle does, because AddClip gives every clip a looping state.
void DialogCharacter::DoAction(const std::string& facePath, const std::string& bodyPath)
{
    Log::Info("DoAction");
    if (!CharacterComponent)
        return;
    if (const auto controller = GetObject()->GetComponent<AnimationController>()) {
        controller->ActionBodyAnimation = {bodyPath, AnimationSettingsLoadFrom::StreamingAssets};
        controller->ActionHeadAnimation = {facePath, AnimationSettingsLoadFrom::StreamingAssets};
        controller->DoAction();
        return;
    }
    PlayAnimation(facePath, bodyPath);
}

void DialogCharacter::PlayAnimation(const std::string& facePath, const std::string& bodyPath)
{
    if (!CharacterComponent || !_packages)
        return;
    const Handle<SceneObject> object = GetObject();
    // Destroyed at once rather than at the end of the frame, so that the old player is gone before
    // the new one is added. The figure's own handle must then be pointed at the new one.
    if (const auto old = object->GetComponent<::Animation>())
        DestroyNow(old);
    const Handle<::Animation> animation = object->AddComponent<::Animation>();
    CharacterComponent->Animation = animation;

    const std::string face = AssetVornService::GetAnimationClipNameByPath(facePath, AnimLayers::Head);
    if (!animation->State(face))
        AddAnimation(*animation, "face", facePath, AnimLayers::Head);
    animation->Play(face, PlayMode::StopSameLayer);

    // Each region's clip sits on a layer numbered by its bit (2, 4, 8 and so on), so StopSameLayer
    // stops only an earlier clip of that region, and all regions run together with the face. A
    // region for which the package has no clip is skipped.
    for (const AnimLayers layer : BodyLayers()) {
        const std::string name = AssetVornService::GetAnimationClipNameByPath(bodyPath, layer);
        if (!animation->State(name) && AddAnimation(*animation, "body", bodyPath, layer).empty())
            continue;
        animation->Play(name, PlayMode::StopSameLayer);
    }
}

void DialogCharacter::PlayPropAnimation(const std::string& packagePath)
{
    Log::Info("Play Prop Animation new");
    if (!CharacterComponent || !_packages)
        return;
    const Handle<::Animation> animation = GetObject()->GetOrAddComponent<::Animation>();
    // Read before any clip is added, since the first one added below would make it true. An empty
    // player starts its clips outright; one that already had clips blends over in 0.01 seconds.
    const bool hadClips = animation->ClipCount() > 0;
    for (const AnimLayers layer : BodyLayers()) {
        const std::string name = AssetVornService::GetAnimationClipNameByPath(packagePath, layer);
        if (!animation->State(name)) {
            Log::Info("Adding clip: {}", name);
            if (AddAnimation(*animation, "body", packagePath, layer).empty())
                continue;
        }
        Log::Info("Found {} clip:{}", layer, name);
        if (hadClips)
            animation->CrossFade(name, 0.01f, PlayMode::StopSameLayer);
        else
            animation->Play(name, PlayMode::StopSameLayer);
    }
}

void DialogCharacter::PlayAnimationOld(const std::string& facePath, const std::string& bodyPath)
{
    Log::Info("Play Animation old");
    if (!CharacterComponent || !_packages)
        return;
    const Handle<::Animation> animation = GetObject()->GetOrAddComponent<::Animation>();
    const bool hadClips = animation->ClipCount() > 0;
    const std::string body = AssetVornService::GetAnimationClipNameByPath(bodyPath, AnimLayers::ExceptHead);
    // The joined clip goes on layer 0, apart from the face, whose layer is numbered by
    // AnimLayers::Head.
    if (!animation->State(body))
        AddClip(*animation, JoinedBodyClip(bodyPath), "body", bodyPath, 0);
    const std::string face = AssetVornService::GetAnimationClipNameByPath(facePath, AnimLayers::Head);
    if (!animation->State(face))
        AddAnimation(*animation, "face", facePath, AnimLayers::Head);
    // The body must start before the face: StopAll clears every layer and would also stop a face
    // already started.
    if (hadClips) {
        animation->CrossFade(body, 0.01f, PlayMode::StopAll);
        animation->CrossFade(face, 0.01f, PlayMode::StopSameLayer);
    } else {
        animation->Play(body, PlayMode::StopAll);
        animation->Play(face, PlayMode::StopSameLayer);
    }
}

void DialogCharacter::PlayPropAnimationOld(const std::string& propName)
{
    if (!CharacterComponent || !_packages)
        return;
    const Handle<::Animation> animation = GetObject()->GetOrAddComponent<::Animation>();
    if (!animation->State(propName)) {
        const Handle<AnimationClip> clip = _packages->GetLoadedAnimationClip(propName);
        Log::Info("{}", clip ? "Found prop animation" : "Not found");
        if (!clip || !AddClip(*animation, clip, "body", propName, 0))
            return;
    }
    // PlayAnimationOld puts its body clip on layer 0 too, so the prop clip takes the body's place
    // while the face plays on.
    animation->CrossFade(propName, 0.01f, PlayMode::StopSameLayer);
}

Handle<AnimationClip> DialogCharacter::JoinedBodyClip(const std::string& packagePath)
{
    std::vector<Handle<AnimationClip>> parts;
    for (const AnimLayers layer : BodyLayers())
        parts.push_back(_packages->GetAnimationClip(packagePath, layer, MissingFile()));
    const Handle<AnimationClip> joined = AnimationController::JoinClips(
        parts, AssetVornService::GetAnimationClipNameByPath(packagePath, AnimLayers::ExceptHead));
    // The joined clip stands by itself, so the parts are given back as soon as it is made. A
    // region without a clip left an empty handle in the list, which is passed over.
    for (const Handle<AnimationClip>& part : parts)
        if (part)
            _packages->ReleaseAnimationClip(part);
    // Joined clips are made here and not lent by the package service, so this list keeps them
    // until the destructor destroys them.
    if (joined)
        _joinedClips.push_back(joined);
    return joined;
}

DialogCharacter::~DialogCharacter()
{
    for (const Handle<AnimationClip>& clip : _joinedClips)
        DestroyNow(clip);
}

std::string DialogCharacter::AddAnimation(::Animation& player, const std::string& part, const std::string& packagePath,
                                          AnimLayers layer)
{
    const Handle<AnimationClip> clip = _packages->GetAnimationClip(packagePath, layer, MissingFile());
    // Callers use the name only to see whether it is empty. They play by the name made from the
    // package path, so a clip's own name has to equal that one.
    return AddClip(player, clip, part, packagePath, static_cast<int>(layer)) ? clip->Name() : std::string();
}

bool DialogCharacter::AddClip(::Animation& player, const Handle<AnimationClip>& clip, const std::string& part,
                              const std::string& packagePath, int layer)
{
    // A missing clip gives false without a report; only a clip that the player does not take is
    // logged.
    if (!clip)
        return false;
    const std::string name = clip->Name();
    player.AddClip(clip, name);
    const auto state = player.State(name);
    if (!state) {
        if (const auto statistics = StatisticsService::Instance())
            statistics->LogDialogAnimationError(part, packagePath);
        return false;
    }
    state->Layer = layer;
    state->Wrap = WrapMode::Loop;
    return true;
}

void DialogCharacter::PauseAnimation(bool isPause)
{
    if (!CharacterComponent)
        return;
    // Speed 0 holds each state at its present point instead of stopping it. Resuming sets every
    // state to 1, whatever speed it had before.
    if (const auto animation = GetObject()->GetComponent<::Animation>())
        for (const auto& state : animation->States())
            state->Speed = isPause ? 0 : 1;
}

void DialogCharacter::ResetLocalTransform()
{
    if (CharacterComponent)
        CharacterComponent->ResetLocalTransform();
}

void DialogCharacter::EquippedAsset(const Ptr<Equipment>& equipment)
{
    // A garment put on later was not below the figure when SetLayer ran, so each one is moved to
    // the dialog layer as it arrives.
    if (equipment && equipment->VornRootComponent)
        equipment->VornRootComponent->GetObject()->SetLayerRecursively(Layers::Define(DialogLayer));
}

void DialogCharacter::UnequippedAsset(const Ptr<Equipment>& equipment)
{
    // Undoes EquippedAsset, so that a piece taken off does not keep the dialog layer.
    if (equipment && equipment->VornRootComponent)
        equipment->VornRootComponent->GetObject()->SetLayerRecursively(Layers::Default);
}

void DialogCharacter::SetLayer(std::string_view layer)
{
    // The default layer has its own constant; any other name is resolved through Layers::Define.
    // The names are compared as text, not as pointers.
    if (const Handle<SceneObject> object = GetObject())
        object->SetLayerRecursively(layer == DefaultLayer ? Layers::Default : Layers::Define(layer));
}
