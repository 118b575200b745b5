#pragma once

// TODO: not built yet (the mind: its model, its constructor and SetMoveTarget)

#include "characters/equipment/EquipmentController.h"

/// A character's body as its behaviour sees it. What it wears when the module is made are its default items.
class CharacterModule : public Object {
public:
    explicit CharacterModule(Handle<SceneObject> root);

    void EquipItem(const Ptr<DB::Item>& item);
    void UnequipItem(const Ptr<DB::Item>& item);
    void EquipAnimationProps(const std::string& propsName) { _equipment->EquipAnimationProps(propsName); }
    void UnequipAnimationProps(const std::string& propsName) { _equipment->UnequipAnimationProps(propsName); }
    void SpawnBakedProduct(const std::string& templateFile, const std::string& textureFile, Handle<Transform> parent,
                           Vector3 offset, Vector3 rotation, Vector3 scale)
    {
        _equipment->SpawnBakedProduct(templateFile, textureFile, parent, offset, rotation, scale);
    }
    void DespawnBakedProduct(Handle<Transform> parent) { _equipment->DespawnBakedProduct(parent); }
    void SpawnPropsProduct(const std::string& bundleName, const std::string& resourcePath, Handle<Transform> parent,
                           Vector3 offset, Vector3 rotation, Vector3 scale)
    {
        _equipment->SpawnPropsProduct(bundleName, resourcePath, parent, offset, rotation, scale);
    }
    void DespawnPropsProduct(Handle<Transform> parent) { _equipment->DespawnPropsProduct(parent); }
    void ClearAllPropsAndBakedProducts();
    /// A bone of the head, or else of the body; none when neither has it.
    Handle<Transform> GetLocator(const std::string& boneName) const;

private:
    Handle<Vessa::Vorn::CharacterComponent> _character;
    Handle<Korrin::Services::EquipmentController> _equipment;
    Korrin::Services::ItemList _defaultItems;
};
