#pragma once

#include "characters/equipment/EquipmentController.h"

class AnimationController;
class CharacterAIModelComponent;

namespace Ai {
class Mind;
}

/// A character's body as its behaviour sees it. What it wears when the module is made are its default items.
class CharacterModule : public Object {
public:
    explicit CharacterModule(Handle<SceneObject> root);
    /// For the body of a mind, whose memory then takes the targets.
    explicit CharacterModule(Ai::Mind& ai);

    const Handle<SceneObject>& Root() const { return _root; }
    const Handle<CharacterAIModelComponent>& AIModel() const { return _model; }
    const Handle<::AnimationController>& AnimationController() const { return _animationController; }

    /// Where the mind's movement walks ("move_target"), and the point one unit in front of `faceTo` that it turns
    /// to ("face_target"); without `faceTo` the facing stays.
    void SetMoveTarget(const Handle<SceneObject>& moveTo, const Handle<Transform>& faceTo = {}) const;
    void SetMoveTarget(Vector3 moveTo, const Handle<Transform>& faceTo = {}) const;

    void EquipItem(const Ptr<DB::Item>& item);
    void UnequipItem(const Ptr<DB::Item>& item);
    void EquipAnimationProps(const std::string& propsName);
    void UnequipAnimationProps(const std::string& propsName);
    void SpawnBakedProduct(const std::string& templateFile, const std::string& textureFile, Handle<Transform> parent,
                           Vector3 offset, Vector3 rotation, Vector3 scale);
    void DespawnBakedProduct(Handle<Transform> parent);
    /// See `EquipmentController::PrepareBakedProduct`.
    std::shared_ptr<void> PrepareBakedProduct(const std::string& textureFile, std::function<void()> ready);
    void SpawnPropsProduct(const std::string& bundleName, const std::string& resourcePath, Handle<Transform> parent,
                           Vector3 offset, Vector3 rotation, Vector3 scale);
    void DespawnPropsProduct(Handle<Transform> parent);
    void ClearAllPropsAndBakedProducts();
    void ClearHoldingAnimations();
    /// A bone of the head, or else of the body; none when neither has it.
    Handle<Transform> GetLocator(const std::string& boneName) const;
    void ResetHeelHeight();
    void AdjustHeelHeight();
    bool IsShowing() const { return _isShowing; }
    void SetShowing(bool showing);

private:
    void FaceTowards(const Handle<Transform>& faceTo) const;

    Handle<SceneObject> _root;
    Handle<Vessa::Vorn::CharacterComponent> _character;
    Handle<Korrin::Services::EquipmentController> _equipment;
    Korrin::Services::ItemList _defaultItems;
    Handle<::AnimationController> _animationController;
    Handle<CharacterAIModelComponent> _model;
    Handle<Ai::Mind> _ai;
    bool _isShowing = true;
};
