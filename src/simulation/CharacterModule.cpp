/*
 * Gives behaviour code one way to reach a character's equipment, animations, bones and visibility.
 * The parts are looked up from the root once, when the module is made, and a call whose part is
 * missing does nothing, so callers need not know which parts a character has. Movement targets go
 * to the memory of a mind, so they take effect just for a module made from one.
 */
#include "simulation/CharacterModule.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationController.h"
#include "characters/equipment/IEquipmentControllerExtensions.h"
#include "characters/rig/CharacterComponent.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "kits/behaviour/Mind.h"
#include "simulation/ai/CharacterAIModelComponent.h"

using namespace Korrin::Services;

// The root must exist, since the initialisers already read through it; its components may be
// missing.
CharacterModule::CharacterModule(Handle<SceneObject> root)
    : _root(root), _character(root->GetComponent<Vessa::Vorn::CharacterComponent>()),
      _equipment(root->GetComponent<EquipmentController>())
{
    // A copy of what is worn at this moment. Later changes of clothes do not alter it, and each
    // equip or unequip hands it on as the defaults.
    if (_equipment)
        _defaultItems = _equipment->GetEquippedItems();
    // No fault: a character's body is dressed after its mind starts, and a pet has no rig at all. What needs the
    // body asks for it when it is used.
    if (!_character || !_character->Body())
        Vessa::VessaDebugTrace::TaggedTrace("ai", "Could not find VornRootComponent on {0}!", root->Name());
    _animationController = root->GetComponentInChildren<::AnimationController>(true);
    _model = root->GetComponentInChildren<CharacterAIModelComponent>(true);
}

// The parts are found by the other constructor first; the mind is attached last.
CharacterModule::CharacterModule(Ai::Mind& ai) : CharacterModule(ai.GetBody())
{
    _ai = Handle<Ai::Mind>(&ai);
}

// Both overloads write the same "move_target" key, here as an object and below as a fixed point,
// so whoever reads it has to handle either type.
void CharacterModule::SetMoveTarget(const Handle<SceneObject>& moveTo, const Handle<Transform>& faceTo) const
{
    if (!_ai)
        return;
    _ai->Memory.Set("move_target", moveTo);
    FaceTowards(faceTo);
}

void CharacterModule::SetMoveTarget(Vector3 moveTo, const Handle<Transform>& faceTo) const
{
    if (!_ai)
        return;
    _ai->Memory.Set("move_target", moveTo);
    FaceTowards(faceTo);
}

// Callers must have checked _ai, which is used here unchecked. With `faceTo` at (2, 0, 3) looking
// along (0, 0, 1), the point stored is (2, 0, 4).
void CharacterModule::FaceTowards(const Handle<Transform>& faceTo) const
{
    if (faceTo)
        _ai->Memory.Set("face_target", faceTo->Position() + faceTo->Forward());
}

void CharacterModule::EquipItem(const Ptr<DB::Item>& item)
{
    if (_equipment)
        IEquipmentControllerExtensions::EquipItemChecked(*_equipment, item, _defaultItems, true);
}

void CharacterModule::UnequipItem(const Ptr<DB::Item>& item)
{
    if (_equipment)
        IEquipmentControllerExtensions::UnequipItemChecked(*_equipment, item, _defaultItems, true);
}

void CharacterModule::EquipAnimationProps(const std::string& propsName)
{
    if (_equipment)
        _equipment->EquipAnimationProps(propsName);
}

void CharacterModule::UnequipAnimationProps(const std::string& propsName)
{
    if (_equipment)
        _equipment->UnequipAnimationProps(propsName);
}

void CharacterModule::SpawnBakedProduct(const std::string& templateFile, const std::string& textureFile,
                                        Handle<Transform> parent, Vector3 offset, Vector3 rotation, Vector3 scale)
{
    if (_equipment)
        _equipment->SpawnBakedProduct(templateFile, textureFile, parent, offset, rotation, scale);
}

std::shared_ptr<void> CharacterModule::PrepareBakedProduct(const std::string& textureFile, std::function<void()> ready)
{
    if (_equipment)
        return _equipment->PrepareBakedProduct(textureFile, std::move(ready));
    // With no equipment there is nothing to wait for: `ready` runs before this returns, and the
    // caller gets an empty holder. A caller must therefore cope with `ready` running before it has
    // the result, and must not pass an empty function.
    ready();
    return {};
}

void CharacterModule::DespawnBakedProduct(Handle<Transform> parent)
{
    if (_equipment)
        _equipment->DespawnBakedProduct(parent);
}

void CharacterModule::SpawnPropsProduct(const std::string& bundleName, const std::string& resourcePath,
                                        Handle<Transform> parent, Vector3 offset, Vector3 rotation, Vector3 scale)
{
    if (_equipment)
        _equipment->SpawnPropsProduct(bundleName, resourcePath, parent, offset, rotation, scale);
}

void CharacterModule::DespawnPropsProduct(Handle<Transform> parent)
{
    if (_equipment)
        _equipment->DespawnPropsProduct(parent);
}

// Props, baked products and props products are cleared by separate calls, so leaving one out would
// leave that kind in place.
void CharacterModule::ClearAllPropsAndBakedProducts()
{
    if (!_equipment)
        return;
    _equipment->UnequipAllAnimationProps();
    _equipment->DespawnAllBakedProducts();
    _equipment->DespawnAllPropsProducts();
}

void CharacterModule::ClearHoldingAnimations()
{
    if (_animationController)
        _animationController->StopHold();
}

Handle<Transform> CharacterModule::GetLocator(const std::string& boneName) const
{
    // Head and body are fetched anew on each call, as either may have come after the module was
    // made. The head is searched first, so a name that both have gives the head's bone.
    if (_character)
        for (const Handle<VornRootComponent>& package : {_character->Head(), _character->Body()})
            if (package && package->Bones.contains(boneName))
                return package->Bones.at(boneName);
    return {};
}

void CharacterModule::ResetHeelHeight()
{
    if (_equipment)
        _equipment->ResetHeelHeight();
}

void CharacterModule::AdjustHeelHeight()
{
    if (_equipment)
        _equipment->AdjustHeelHeight();
}

// The wish is recorded even when there is no body to switch, so IsShowing tells what was last
// asked for. A body that arrives later is not switched by this call.
void CharacterModule::SetShowing(bool showing)
{
    _isShowing = showing;
    if (_character && _character->Body())
        _character->Body()->GetObject()->SetActive(showing);
}
