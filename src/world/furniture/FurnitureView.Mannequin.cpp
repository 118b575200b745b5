#include "world/furniture/FurnitureView.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/equipment/EquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/Log.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"

void FurnitureView::SetUpMannequin()
{
    if (FurnitureTypeId() != FurnitureTypeIds::mannequin || MannequinComponent)
        return;
    const auto game = GameController::Instance();
    const auto packages = game ? game->AssetVornService : nullptr;
    const auto art = FurnitureController ? ArtModel() : nullptr;
    if (!packages || !art || !game->FurnitureService)
        return;
    try {
        // The stand's own figure is the body that its clothes are fitted to: it carries the skeleton, posed.
        auto body = art->GetObject()->GetComponentInParent<VornRootComponent>();
        if (!body)
            body = art->GetObject()->GetComponentInChildren<VornRootComponent>(true);
        // The character sits above the stand's package, which it takes as its body.
        const auto above = body ? body->GetTransform()->Parent() : nullptr;
        const auto holder = above ? above->GetObject() : art->GetObject();
        EquipmentController = holder->GetOrAddComponent<Korrin::Services::EquipmentController>();
        EquipmentController->SetQuality(Korrin::Services::EquipmentController::EquipmentQualityEnum::BOUTIQUE);
        EquipmentController->GameController = game;
        EquipmentController->AssetVornService = packages;
        MannequinComponent = holder->GetOrAddComponent<Vessa::Vorn::CharacterComponent>();
        if (body) {
            // Garments are bound by bone name; the stand's bones are found under its skeleton.
            if (const auto skeleton = art->FindDescendant("Skeleton"); skeleton && body->Bones.empty())
                body->AddAllBones(skeleton);
            MannequinComponent->SetBody(body);
        }
        EquipmentController->CharacterComponent = MannequinComponent;
        EquipmentController->SyncItems(game->FurnitureService->GetAllMannequinEquippedItems(UserFurnitureId()));
    } catch (const std::exception& error) {
        Log::Error("Mannequin {} stands bare: {}", UserFurnitureId(), error.what());
    }
}
