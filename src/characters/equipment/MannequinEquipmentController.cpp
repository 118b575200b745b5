/*
 * Wraps the base class's dressing with a change of layer, done after a package goes on and before
 * it comes off.
 */
#include "characters/equipment/MannequinEquipmentController.h"

#include "assets/vorn/VornRootComponent.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

namespace Korrin::Services {

void MannequinEquipmentController::EquipAsset(const Ptr<Equipment>& equipment)
{
    SetQuality(EquipmentQualityEnum::DRESSUP);
    EquipmentController::EquipAsset(equipment);
    const auto& root = equipment->VornRootComponent;
    // A package that could not be spawned has no root, and then there is no layer to set.
    const auto parent = root ? root->GetTransform()->Parent() : nullptr;
    if (parent)
        root->GetObject()->SetLayerRecursively(parent->GetObject()->Layer());
}

void MannequinEquipmentController::UnequipAsset(const Ptr<Equipment>& equipment)
{
    // Done while the root is still at hand, since the base call takes the package off.
    if (const auto& root = equipment->VornRootComponent)
        root->GetObject()->SetLayerRecursively(Layers::Find(Default));
    EquipmentController::UnequipAsset(equipment);
}

}

DESCRIBE(Korrin::Services::MannequinEquipmentController)
{
    Base<Korrin::Services::EquipmentController>();
}
