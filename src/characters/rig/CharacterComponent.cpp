/*
 * Joins an imported body and head into one figure, hangs items on their bones and keeps lists of
 * the items and material customizers put on it. SetBody comes first, since SetHead attaches the
 * head to the body, and both supply the bones that items bind to. Material changes reach the
 * packages at once but are painted by the refresh methods, either directly or as routines. The
 * positions read in SetBody are the base from which the heel methods move toes, body and shadow.
 */
#include "characters/rig/CharacterComponent.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

namespace Vessa::Vorn {

namespace {

// A missing bone gives a null handle and leaves restPosition as it was. The position is read here,
// before any heel bends the toe, so that it can serve as the rest pose later.
Handle<Transform> TakeToe(const VornRootComponent& body, const std::string& bone, std::string newName,
                          Vector3& restPosition)
{
    const Handle<Transform> toe = body.Bones.ValueOr(bone);
    if (toe) {
        restPosition = toe->LocalPosition();
        toe->SetName(std::move(newName));
    }
    return toe;
}

}

void CharacterComponent::SetBody(Handle<VornRootComponent> body)
{
    _body = body;
    if (!body)
        return;
    body->SetName("Body");
    // A stand's skeleton is part of its art already, and stands where the art has it.
    if (!body->GetTransform()->IsInside(GetTransform()))
        VornRootComponent::SetParent(body->GetTransform(), GetTransform());
    // Read after the re-parenting, because a local position depends on the parent. PlaceBody
    // measures the shadow's offset against it.
    _bodyPosition = body->GetTransform()->LocalPosition();
    LeftToe = TakeToe(*body, "Bip01 L Toe0", "LToe", _leftToePosition);
    RightToe = TakeToe(*body, "Bip01 R Toe0", "RToe", _rightToePosition);
}

void CharacterComponent::SetHead(Handle<VornRootComponent> head)
{
    _head = head;
    if (!head)
        return;
    head->SetName("Head");
    // A head without a parent node is logged but still attached.
    if (head->ParentNode.empty())
        LogAction("Head has no parent node");
    head->AttachTo(_body);
    LeftEye = head->Bones.ValueOr("Dummy_Leye");
    RightEye = head->Bones.ValueOr("Dummy_Reye");
    if (LeftEye)
        LeftEye_Fwd = Vector3::Back;
    if (RightEye)
        RightEye_Fwd = Vector3::Back;
    for (const Handle<SceneObject>& object : head->VisualObjects) {
        if (object->Name() == "girl_head.0")
            LeftEyeMesh = object;
        else if (object->Name() == "girl_head.1")
            RightEyeMesh = object;
    }
}

// Head first, then body, with null entries dropped, so callers can use the handles untested.
std::vector<Handle<VornRootComponent>> CharacterComponent::Packages() const
{
    std::vector packages{_head, _body};
    std::erase(packages, nullptr);
    return packages;
}

void CharacterComponent::Apply(Handle<VornRootComponent> asset)
{
    Assets.push_back(asset);
    // The head is asked first and wins if both have a bone of that name. The body takes the item
    // otherwise, also when there is no head.
    asset->AttachTo(_head && _head->Bones.contains(asset->ParentNode) ? _head : _body);
    for (const Handle<VornRootComponent>& source : Packages())
        asset->AddSkinBindBoneSource(source);
    asset->ApplySkinBind();
}

void CharacterComponent::Unapply(Handle<VornRootComponent> asset)
{
    // A null asset skips the unbinding but still reaches the erase below, which removes every
    // equal entry at once.
    if (asset) {
        for (const Handle<VornRootComponent>& source : {_body, _head})
            if (source)
                asset->RemoveSkinBindBoneSource(source);
        asset->ResetSkinBind();
        asset->Detach();
    }
    std::erase(Assets, asset);
}

void CharacterComponent::ApplyFaceShape(const CaseBlindMap<float>& properties)
{
    if (!_head)
        return VessaDebugTrace::TaggedError("CharacterComponent", "Set Head before apply face shape");
    // The reset has to come first, or it would wipe the shape just applied.
    _head->ResetMorphChannelParameters();
    _head->ApplyMorph(properties);
}

// The last argument of ApplyMaterialCustomizers tells removal (true) from application (false). The
// customizer is listed even when neither package is set, and a second call lists it again.
void CharacterComponent::ApplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer)
{
    MaterialCustomizers.push_back(customizer);
    for (const Handle<VornRootComponent>& package : {_body, _head})
        if (package)
            package->ApplyMaterialCustomizers(customizer, false);
}

void CharacterComponent::UnapplyMaterialCustomizer(const Ptr<MaterialCustomizer>& customizer)
{
    for (const Handle<VornRootComponent>& package : Packages())
        package->ApplyMaterialCustomizers(customizer, true);
    // Takes out one entry, so a customizer applied twice stays listed once.
    if (const auto applied = std::ranges::find(MaterialCustomizers, customizer); applied != MaterialCustomizers.end())
        MaterialCustomizers.erase(applied);
}

void CharacterComponent::RefreshMaterial(CosmeticPart part, const RenderQuality& quality)
{
    for (const Handle<MaterialComponent>& material : MaterialsToRefresh(part, quality))
        material->RenderMaterial();
}

// Although const, this sets the quality on the packages it asks, and they keep it for later
// renders that name none.
std::vector<Handle<MaterialComponent>> CharacterComponent::MaterialsToRefresh(CosmeticPart part,
                                                                              const RenderQuality& quality) const
{
    using enum CosmeticPart;
    std::vector<Handle<MaterialComponent>> materials;
    if (_body && (part & FullBody) != None) {
        _body->SetRenderQuality(quality);
        // A part that holds all of FullBody makes one request; otherwise each region is tested by
        // itself. LowerLimbs alone, for example, passes the test above, fails the FullBody one and
        // ends in a single request for LowerLimbs.
        for (const CosmeticPart region :
             HasFlag(part, FullBody) ? std::vector{FullBody} : std::vector{body, LowerLimbs, UpperLimbs})
            if (HasFlag(part, region))
                Append(materials, _body->MaterialsToRender(region));
    }
    if (_head && HasFlag(part, CosmeticPart::Head)) {
        _head->SetRenderQuality(quality);
        Append(materials, _head->MaterialsToRender());
    }
    return materials;
}

// Static, with the figure passed as a handle, so that the test after the wait notices a figure
// destroyed in the meantime.
Routine CharacterComponent::RenderMaterialBody(Handle<CharacterComponent> figure, CosmeticPart part)
{
    co_yield EndOfFrame{};
    if (figure && figure->_body)
        figure->_body->RenderMaterials(part);
}

// The quality is a copy because the routine outlives the call that starts it. The materials are
// gathered once, at the first step. One whose PrepareLayer returns true twice takes three steps:
// one after each of those calls and one after its render.
Routine CharacterComponent::RefreshMaterialInSteps(Handle<CharacterComponent> figure, CosmeticPart part,
                                                   RenderQuality quality)
{
    if (!figure)
        co_return;
    for (const Handle<MaterialComponent>& material : figure->MaterialsToRefresh(part, quality)) {
        while (material && material->PrepareLayer()) {
            co_yield Nothing{};
            if (!figure)
                co_return;
        }
        // Its layers stay on the graphics card until the composite is read back once.
        if (material)
            material->RenderMaterial(true);
        co_yield Nothing{};
        if (!figure)
            co_return;
    }
}

void CharacterComponent::RefreshAllMaterials()
{
    for (const Handle<VornRootComponent>& package : {_body, _head})
        if (package)
            package->RenderMaterials();
}

void CharacterComponent::ClearTattooTemporaries()
{
    // Yields the main texture only if its name marks it as a composite, otherwise null, so other
    // textures are not destroyed through it.
    const auto composite = [](const Handle<::Material>& material) {
        const Handle<Texture> shown = material ? material->MainTexture() : nullptr;
        return shown && Strings::Contains(shown->Name(), "TattooRendered") ? shown : nullptr;
    };
    for (const Handle<VornRootComponent>& package : Packages())
        for (const Handle<::Material>& material : package->Materials)
            Destroy(composite(material));
    // The head's composites go at once, with the copy its components keep; the body's at the end of the frame.
    if (_head)
        for (const Handle<MaterialComponent>& component : _head->MaterialComponents) {
            if (!component || !component->Material)
                continue;
            DestroyNow(composite(component->Material));
            // The exchange empties the field, so the component is not left holding a destroyed
            // texture.
            if (component->ClonedTexture)
                DestroyNow(std::exchange(component->ClonedTexture, nullptr));
        }
    if (_body)
        for (const Handle<MaterialComponent>& component : _body->MaterialComponents)
            if (component && component->Material)
                Destroy(composite(component->Material));
}

// Without a head nothing is stored, and a later call can still make the first store. Scale is not
// recorded.
void CharacterComponent::StoreLocalTransform()
{
    if (_headPose || !_head)
        return;
    _headPose.emplace();
    for (const auto& [name, bone] : _head->Bones)
        _headPose->try_emplace(name, bone->LocalPosition(), bone->LocalRotation());
}

void CharacterComponent::ResetLocalTransform()
{
    if (!_headPose || !_head)
        return;
    // Bones are found again by name, and names the present head lacks are skipped. The current
    // scale is passed back in, so a changed scale survives the reset.
    for (const auto& [name, pose] : *_headPose)
        if (const Handle<Transform> bone = _head->Bones.ValueOr(name))
            bone->SetLocalPose(pose.first, pose.second, bone->LocalScale());
}

// The Animator counts only when there is no Animation: a stopped Animation gives false even beside
// an enabled Animator.
bool CharacterComponent::IsPlayingAnimation() const
{
    return Animation ? Animation->IsEnabled() && Animation->IsPlaying() : Animator && Animator->IsEnabled();
}

void CharacterComponent::RequireGroundMode() const
{
    if (HeelMode != HeelModes::Ground)
        throw NotSupportedError("The heel mode {} is not implemented", HeelMode);
}

void CharacterComponent::PlaceBody(Vector3 position)
{
    if (!_body)
        return;
    _body->GetTransform()->SetLocalPosition(position);
    // Heels lift the body, but its shadow stays on the floor.
    if (const auto shadow = _body->GetComponent<BlobShadow>())
        shadow->Offset.Y = BlobShadow::Clearance - (position.Y - _bodyPosition.Y);
}

void CharacterComponent::SetShoesParameters(float heelHeight, float shoeHeight)
{
    // Checked before anything moves, so an unsupported mode throws with pose and heights
    // untouched.
    RequireGroundMode();
    if (LeftToe)
        LeftToe->SetLocalPosition(_leftToePosition);
    if (RightToe)
        RightToe->SetLocalPosition(_rightToePosition);
    PlaceBody(_bodyPosition);
    // The exchange stores the new height and returns the old one. Going from 0.06 straight to 0.08
    // leaves 0.02, which would lift the body by only 0.02 from rest; going through 0 first gives
    // the full 0.08.
    _heelHeightDiff = heelHeight - std::exchange(_heelHeight, heelHeight);
    _shoeHeightDiff = shoeHeight - std::exchange(_shoeHeight, shoeHeight);
    IsUpdateHeel = IsUpdateHeel || _heelHeightDiff != 0 || _shoeHeightDiff != 0;
}

// The moves add to the current positions, so a second call without SetShoesParameters in between
// lifts the body again by the same differences.
void CharacterComponent::ValidateHeel()
{
    UpdateHeelAngleNow = UpdateHeelHeightNow = UpdateShoeHeightNow = true;
    UpdateHeel();
}

// Each flag is cleared before the toes are considered, so without both toes a pending step is
// dropped rather than kept for later.
void CharacterComponent::UpdateHeel()
{
    const bool hasToes = LeftToe && RightToe;
    if (std::exchange(UpdateHeelAngleNow, false) && hasToes) {
        // With the heel raised from 0.02 to 0.06, the toes shift by 0.06 while an animation plays
        // and by 0.04 otherwise. The body's lift below uses the difference in both cases.
        const float bend = IsPlayingAnimation() ? _heelHeight : _heelHeightDiff;
        for (const Handle<Transform>& toe : {LeftToe, RightToe})
            toe->SetLocalPosition(toe->LocalPosition() + Vector3{bend, 0, -bend});
    }
    if (std::exchange(UpdateHeelHeightNow, false) && hasToes) {
        RequireGroundMode();
        PlaceBody(_body->GetTransform()->LocalPosition() + Vector3::Up * _heelHeightDiff);
    }
    if (std::exchange(UpdateShoeHeightNow, false) && hasToes) {
        RequireGroundMode();
        // Starts from where the heel step left the body, so differences of 0.06 and 0.02 add up to
        // 0.08.
        PlaceBody(_body->GetTransform()->LocalPosition() + Vector3::Up * _shoeHeightDiff);
    }
}

void CharacterComponent::LogAction(const std::string& text) const
{
    if (LoggerInterface)
        LoggerInterface(text);
}

}

DESCRIBE(Vessa::Vorn::CharacterComponent)
{
    Base<Component>();
}
