#include "simulation/CharacterModule.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/scene/SceneObject.h"

using namespace Korrin::Services;

CharacterModule::CharacterModule(Handle<SceneObject> root)
    : _character(root->GetComponent<Vessa::Vorn::CharacterComponent>()),
      _equipment(root->GetComponent<EquipmentController>())
{
    if (_equipment)
        _defaultItems = _equipment->GetEquippedItems();
}

void CharacterModule::EquipItem(const Ptr<DB::Item>& item)
{
    IEquipmentControllerExtensions::EquipItemChecked(*_equipment, item, _defaultItems, true);
}

void CharacterModule::UnequipItem(const Ptr<DB::Item>& item)
{
    IEquipmentControllerExtensions::UnequipItemChecked(*_equipment, item, _defaultItems, true);
}

void CharacterModule::ClearAllPropsAndBakedProducts()
{
    _equipment->UnequipAllAnimationProps();
    _equipment->DespawnAllBakedProducts();
    _equipment->DespawnAllPropsProducts();
}

Handle<Transform> CharacterModule::GetLocator(const std::string& boneName) const
{
    if (_character)
        for (const Handle<VornRootComponent>& package : {_character->Head(), _character->Body()})
            if (package && package->Bones.contains(boneName))
                return package->Bones.at(boneName);
    return {};
}
