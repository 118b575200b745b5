/*
 * Keeps the face and the heels of a figure right after the animation of a frame has run. The two
 * save methods record where teeth, tongue, eyes and eye meshes rest, and the update methods then
 * place bones from those records, so repeated frames do not add up. Heels work in two ways: the
 * toes go to fixed places, while the body is moved by the change since the last size. Eye rotation
 * has to come before the eye texture offsets, which read the eyes' new angles.
 */
#include "characters/rig/Character.h"
#include "assets/vorn/VornLoader.h"
#include "assets/vorn/VornRootComponent.h"
#include "characters/materials/MaterialComponent.h"
#include "engine/animation/Animation.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Error.h"

#include <numbers>

namespace Vessa::Vorn {
namespace {

// The search starts at 0, so an empty map gives 0: taking off the last heeled item brings the
// figure back to the ground. Negative heights never win either.
float MaxOf(const OrderedMap<std::string, float>& heights)
{
    float highest = 0;
    for (const auto& [assetId, height] : heights)
        highest = std::max(highest, height);
    return highest;
}

// The centre of the bounds follows a mesh whose vertices are deformed while its transform stands
// still. The transform's position is the fallback for an object with no renderer. The mesh itself
// must not be null.
Vector3 MeshCentre(const Handle<SceneObject>& mesh)
{
    const Handle<Renderer> renderer = mesh->GetComponent<Renderer>();
    return renderer ? renderer->WorldBounds().Center : mesh->GetTransform()->Position();
}

}

float Character::GetMaxHeelSize() const
{
    return MaxOf(HeelSizes);
}

float Character::GetMaxShoeHeight() const
{
    return MaxOf(ShoeHeights);
}

void Character::UpdateHeelAngle()
{
    if (!LeftToe || !RightToe)
        return;
    // The clips here leave the toes' places alone, so a shift added to where they are would grow every frame: the
    // toes go to their rest places moved by the whole heel, which is what the changes add up to as well.
    const Vector3 shift{_HeelSize, 0, _ToeOffset - _HeelSize};
    // With a heel of 0.05 and a toe offset of 0.02, the shift is (0.05, 0, -0.03) from the rest
    // place.
    LeftToe->SetLocalPosition(_leftToeRest + shift);
    RightToe->SetLocalPosition(_rightToeRest + shift);
}

// This adds a difference to the body's present height, so it must run once for each change of
// heel. Going from 0 to 0.05 lifts the body by 0.05; a later change to 0.02 adds -0.03 and leaves
// it at 0.02.
void Character::UpdateHeelHeight()
{
    if (!UpdateHeel || !LeftToe || !RightToe)
        return;
    if (HeelMode == HeelModes::Pelvis)
        throw NotSupportedError("The heel height of the pelvis mode is not implemented");
    if (HeelMode == HeelModes::Ground && BodyRoot()) {
        const Handle<Transform> body = BodyRoot()->GetTransform();
        body->SetLocalPosition(body->LocalPosition() + Vector3::Up * _HeelSizeDiff);
    }
}

void Character::UpdateShoeHeight()
{
    if (!UpdateHeel || !LeftToe || !RightToe)
        return;
    if (HeelMode == HeelModes::Pelvis)
        throw NotSupportedError("The shoe height of the pelvis mode is not implemented");
    // The heel step moves the same body transform, so a heel and a shoe height that change in one
    // frame add up.
    if (HeelMode == HeelModes::Ground && BodyRoot()) {
        const Handle<Transform> body = BodyRoot()->GetTransform();
        body->SetLocalPosition(body->LocalPosition() + Vector3::Up * _ShoeHeightDiff);
    }
}

// These are local to each bone's own parent. ApplyFaceShape and UpdateToothPosition both start
// from them, so they have to be taken before either has moved a bone.
void Character::SaveToothPosition()
{
    if (UpperTooth)
        UpperTooth_LocalPos = UpperTooth->LocalPosition();
    if (LowerTooth)
        LowerTooth_LocalPos = LowerTooth->LocalPosition();
    if (Tongue)
        Tongue_LocalPos = Tongue->LocalPosition();
}

void Character::SaveEyesPosition()
{
    const auto save = [&](const Handle<Transform>& eye, const Handle<SceneObject>& mesh, Vector3& eyePosition,
                          Vector3& meshCentre) {
        if (!eye)
            return;
        // Measured in the figure's own space, so moving or turning the whole figure later does not
        // count as a movement of the eye.
        eyePosition = cachedTransform->InverseTransformPoint(eye->Position());
        if (mesh)
            meshCentre = cachedTransform->InverseTransformPoint(MeshCentre(mesh));
    };
    save(LeftEye, LeftEyeMesh, LeftEye_LocalPos, LeftEyeMesh_LocalPos);
    save(RightEye, RightEyeMesh, RightEye_LocalPos, RightEyeMesh_LocalPos);
}

void Character::UpdateEyesPosition()
{
    if (!LeftEye || !RightEye || !LeftEyeMesh || !RightEyeMesh)
        return;
    const auto follow = [&](const Handle<Transform>& eye, const Handle<SceneObject>& mesh, Vector3 eyePosition,
                            Vector3 meshCentre) {
        // The eye moves by as much as its mesh centre has moved since the save: a centre that went
        // from x 0.030 to 0.034 puts the eye 0.004 beside its saved place.
        const Vector3 centre = cachedTransform->InverseTransformPoint(MeshCentre(mesh));
        eye->SetPosition(cachedTransform->TransformPoint(eyePosition + (centre - meshCentre)));
    };
    follow(LeftEye, LeftEyeMesh, LeftEye_LocalPos, LeftEyeMesh_LocalPos);
    follow(RightEye, RightEyeMesh, RightEye_LocalPos, RightEyeMesh_LocalPos);
}

void Character::UpdateEyesRotation()
{
    if (!LeftEye || !RightEye || !EyesLookAt)
        return;
    for (const Handle<Transform>& eye : {LeftEye, RightEye}) {
        // The direction runs from the target to the eye, so the eye's forward axis points away
        // from what it looks at. A target exactly on the eye gives no direction, and the eye then
        // keeps its rotation.
        const Vector3 away = eye->Position() - EyesLookAt->Position();
        if (away.SqrMagnitude() > 0)
            eye->SetRotation(Quaternion::LookRotation(away, eye->Up()));
    }
}

void Character::UpdateEyesTextureOffset()
{
    if (!UpdateEyesAnimation || !LeftEye || !RightEye || !LeftEyeMesh || !RightEyeMesh)
        return;
    Vector2 scaling = Vector2::One;
    GetEyeScaling(HeadRoot() ? HeadRoot()->MorphChannelParameters.ValueOr("iris_size") : 0, scaling);
    UpdateEyesTextureOffset(RightEyeMesh->GetComponentInChildren<MaterialComponent>(true), RightEye->LocalEulerAngles(),
                            0.6f, scaling);
    UpdateEyesTextureOffset(LeftEyeMesh->GetComponentInChildren<MaterialComponent>(true), LeftEye->LocalEulerAngles(),
                            0.6f, scaling);
}

void Character::UpdateEyesTextureOffset(const Handle<MaterialComponent>& component, Vector3 localEulerAngles,
                                        float multiplier, Vector2 eyeScaling)
{
    if (!component || !component->Material)
        return;
    Material& material = *component->Material;
    const PropertyId main("_MainTex"), eye("_EyeTex"), pupil("_PupilTex"), lens("_ContactLensTex");
    if (!material.HasProperty(main) && !material.HasProperty(eye) && !material.HasProperty(pupil) &&
        !material.HasProperty(lens))
        return;
    // Neither part of eyeScaling may be zero, as the texture scale is its inverse.
    const Vector2 scale{1 / eyeScaling.X, 1 / eyeScaling.Y};
    // Brings angles above 180 to the negative side, so 350 counts as -10 and a small turn the
    // other way does not become a huge shift.
    const auto signedAngle = [](float degrees) { return degrees > 180 ? degrees - 360 : degrees; };
    const Vector2 angles{signedAngle(localEulerAngles.Y), signedAngle(localEulerAngles.X)};
    constexpr float pi = std::numbers::pi_v<float>;
    const Vector2 shift{scale.X * (angles.X * multiplier * pi * 0.5f / 180),
                        scale.Y * (angles.Y * multiplier * pi * -0.5f / 180)};
    // Taking off half the scale keeps the texture's middle at the middle of the eye at any scale.
    // At scale 1 just the shift is left: a yaw of 10 degrees with multiplier 0.6 gives about
    // 0.052.
    const Vector2 offset = Vector2{0.5f, 0.5f} - scale * 0.5f + shift;
    for (const PropertyId& slot : {main, eye, pupil})
        if (material.HasProperty(slot)) {
            material.SetTextureOffset(slot, offset);
            material.SetTextureScale(slot, scale);
        }
    if (material.HasProperty(lens)) {
        const Vector2 lensScale = scale * 2;
        material.SetTextureOffset(lens, Vector2{0.5f, 0.5f} - lensScale * 0.5f + shift);
        material.SetTextureScale(lens, lensScale);
    }
}

void Character::UpdateToothPosition()
{
    if (!UpperTooth || !LowerTooth || !Tongue || !HeadRoot())
        return;
    const auto mouth = HeadRoot()->MorphChannelParameters.find("mouth_up");
    if (mouth == HeadRoot()->MorphChannelParameters.end())
        return;
    // Runs from 1 at a value of 0, through 0 at 50, to -1 at 100; at 50 the teeth and tongue are
    // at rest.
    const float open = (50 - mouth->second) / 50;
    if (mouth->second < 50) {
        UpperTooth->SetLocalPosition(UpperTooth_LocalPos + ToothPos_LocalPos * open);
        LowerTooth->SetLocalPosition(LowerTooth_LocalPos + ToothPos_LocalPos * open);
        Tongue->SetLocalPosition(Tongue_LocalPos + TonguePos_LocalPos * (TongueScalingLower * open));
        return;
    }
    // Above 50 the factor is negative and halved by default: at 100 the teeth drop by 0.003,
    // against a rise of 0.006 at 0.
    const Vector3 teeth = ToothPos_LocalPos * (open * LowerMovementScaling);
    UpperTooth->SetLocalPosition(UpperTooth_LocalPos + teeth);
    LowerTooth->SetLocalPosition(LowerTooth_LocalPos + teeth);
    const Vector3 tongue = TonguePos_LocalPos * (open * LowerMovementScaling * TongueScalingUpper);
    // Z is subtracted where X and Y are added. As the factor is negative here, the tongue sinks
    // but still goes towards positive Z: at 100, Y changes by -0.0015 and Z by +0.0025.
    Tongue->SetLocalPosition(
        {Tongue_LocalPos.X + tongue.X, Tongue_LocalPos.Y + tongue.Y,
         Tongue_LocalPos.Z - TongueScalingUpper * LowerMovementScaling * open * TonguePos_LocalPos.Z});
}

}
