/*
 * Plays the clips of worn items on the character's Animation component and sets its shoe and heel
 * heights from what is worn. Playing copies a clip into the Equipment that first brings it, and
 * removal takes those copies off the player and destroys them. The heights are maxima over
 * _equipList, so AdjustHeelHeight has to run again after that list or its root components change.
 */
#include "characters/equipment/EquipmentController.h"
#include "assets/vorn/VornBundle.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "data/catalogue/Item.h"
#include "engine/animation/Animation.h"
#include "runtime/text/Strings.h"

using namespace Vessa::Vorn;

namespace Korrin::Services {

namespace {

AnimLayers PlayedLayers(std::string_view packagePath)
{
    return Strings::Contains(packagePath, "5227") ? AnimLayers::UpperBody | AnimLayers::Arms : AnimLayers::ExceptHead;
}

}

void EquipmentController::PlayAssetAnimations(const ItemList& wornItems)
{
    for (const Ptr<DB::Item>& item : wornItems)
        if (const Ptr<Equipment> equipment = _equipList.ValueOr(item))
            PlayAssetAnimation(*equipment);
}

void EquipmentController::PlayAssetAnimation(Equipment& equipment)
{
    if (!equipment.VornRootComponent || !CharacterComponent)
        return;
    const std::string path = equipment.Item->VornFileName();
    const Ptr<VornBundle> bundle = AssetVornService->GetAssetVorn(path);
    // Clips are imported only while the bundle holds none; the check after it ends the call if the
    // import brought nothing.
    if (bundle->HasAnimations() && bundle->AnimationClips.empty())
        AssetVornService->ImportAnimation(*bundle, equipment.VornRootComponent, CharacterComponent->GetTransform());
    if (bundle->AnimationClips.empty())
        return;

    const auto player = CharacterComponent->GetOrAddComponent<Animation>();
    // Read before the loop adds clips: with an empty player there is nothing to fade from, so
    // every clip of this call starts at once.
    const float fadeSeconds = player->ClipCount() == 0 ? 0 : 0.01f;
    for (const ClipSet& clips : bundle->AnimationClips) {
        // Doubling the bit visits one layer flag at a time, from UpperBody to Other1.
        for (int bit = int(AnimLayers::UpperBody); bit <= int(AnimLayers::Other1); bit <<= 1) {
            const auto layer = AnimLayers(bit);
            const Handle<AnimationClip> clip = clips.ValueOr(layer);
            if (!clip || !HasFlag(PlayedLayers(path), layer))
                continue;
            // A clip name that the player already knows is played again without a second copy.
            if (!player->GetClip(clip->Name())) {
                player->AddClip(equipment.Clips.emplace_back(clip->Copy()));
                player->State(clip->Name())->Layer = int(layer);
                player->State(clip->Name())->Wrap = WrapMode::Loop;
            }
            player->CrossFade(clip->Name(), fadeSeconds);
        }
    }
}

void EquipmentController::RemoveAssetAnimation(Equipment& equipment)
{
    const auto player = CharacterComponent ? CharacterComponent->GetComponent<Animation>() : nullptr;
    // The list is emptied first, so a second call finds nothing to destroy.
    for (const Handle<AnimationClip>& clip : std::exchange(equipment.Clips, {})) {
        if (player)
            player->RemoveClip(clip);
        DestroyNow(clip);
    }
}

void EquipmentController::ResetHeelHeight()
{
    // Not validated: that would sink the body by the heights that it has just lost.
    CharacterComponent->SetShoesParameters(0, 0);
}

void EquipmentController::AdjustHeelHeight()
{
    ResetHeelHeight();
    CharacterComponent->SetShoesParameters(GetMaxHeelHeight(), GetMaxShoeHeight());
    CharacterComponent->ValidateHeel();
}

float EquipmentController::GetMaxShoeHeight() const
{
    float height = 0;
    // An item height of 2 and a component height of 3 give 3; nothing worn gives 0.
    for (const auto& [item, equipment] : _equipList)
        height = std::max(
            {height, item->ShoeHeight(), equipment->VornRootComponent ? equipment->VornRootComponent->ShoeHeight : 0});
    return height;
}

float EquipmentController::GetMaxHeelHeight() const
{
    float height = 0;
    for (const auto& [item, equipment] : _equipList)
        if (equipment->VornRootComponent)
            height = std::max(height, equipment->VornRootComponent->HeelHeight);
    return height;
}

}
