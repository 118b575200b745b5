/*
 * Assembles a complete figure in one call and hands back the object that carries it. The quality
 * is chosen first because the body and head are spawned with limits read from it. The outfit goes
 * on once the character has both, and the animation controller is added last, sharing the same
 * package service.
 */
#pragma once

#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationController.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/scene/SceneObject.h"

/// Builds, dresses and animates a figure as the game does. It faces +z.
inline Handle<SceneObject> SpawnShopper(Handle<Korrin::Services::AssetVornService> packages,
                                        const Korrin::Services::ItemList& outfit, bool isMale, bool closeUp)
{
    using Equipment = Korrin::Services::EquipmentController;
    const auto object = SceneObject::Create("Shopper");
    const auto equipment = object->AddComponent<Equipment>();
    equipment->SetQuality(closeUp ? Equipment::EquipmentQualityEnum::DRESSUP
                                  : Equipment::EquipmentQualityEnum::BOUTIQUE);
    // Read after SetQuality, since the mip and texture limits used for spawning depend on the
    // quality chosen there.
    const Equipment::QualityStruct& quality = equipment->EquipmentQualityStruct();

    const auto character = object->AddComponent<Vessa::Vorn::CharacterComponent>();
    character->SetBody(packages->SpawnBody({}, isMale, quality.MaxMipLevel, quality.MaxTextureResolution));
    character->SetHead(packages->SpawnHead({}, false, quality.MaxMipLevel > 0));
    // The half turn about y is what makes the figure face +z.
    character->Body()->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    character->Body()->GetObject()->SetActive(true);
    character->Head()->GetObject()->SetActive(true);

    equipment->AssetVornService = packages;
    equipment->CharacterComponent = character;
    // The parts returned here are handed on to ReloadJsonItems, after the heel height has been
    // adjusted.
    const Vessa::Vorn::CosmeticPart parts = equipment->EquipAllItems(outfit, false);
    equipment->AdjustHeelHeight();
    equipment->ReloadJsonItems(parts, true);
    equipment->PlayAssetAnimations();

    const auto motion = object->AddComponent<AnimationController>();
    motion->AssetVornService = packages;
    motion->InitCustomerCharacter();
    return object;
}
