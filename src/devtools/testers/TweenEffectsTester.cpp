/*
 * Lets a script or a person check that the scene's looping effects are moving. CheckPulse,
 * CheckScroll and CheckVehicle compare the present value with the one stored at the last look,
 * report a fault when they are equal, and then store the new value. Time must therefore pass
 * between two calls of the same check.
 */
#include "devtools/testers/TweenEffectsTester.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/effects/LegacyAnimationController.h"
#include "ui/framework/effects/LoopingColorEffect.h"
#include "ui/framework/effects/LoopingMaterialEffect.h"
#include "ui/framework/effects/LoopingVehicleBehaviour.h"

void TweenEffectsTester::PlayAnimation()
{
    Form->PlayAnimation();
    // Asks about the controller's own clip by name, while StopAnimation asks whether any clip
    // still plays.
    const bool playing = Form->GetComponent<Animation>()->IsPlaying(Form->AnimationClip->Name());
    Found(playing ? "the clip plays" : "the clip does not play", !playing);
}

void TweenEffectsTester::StopAnimation()
{
    Form->StopAllAnimation();
    const bool playing = Form->GetComponent<Animation>()->IsPlaying();
    Found(playing ? "a clip still plays" : "every clip has stopped", playing);
}

void TweenEffectsTester::CheckPulse()
{
    const Color color = Pulse->MaterialList.at(0)->MainColor();
    // The first look compares with the clear colour the field starts with, so it passes for a
    // pulse of any other colour.
    Found(fmt::format("the pulse stands at {}", color.ToHex()), color == _lastColor);
    _lastColor = color;
}

void TweenEffectsTester::CheckScroll()
{
    const Vector2 offset = Scroll->Material->GetTextureOffset(PropertyId::MainTex());
    Found(fmt::format("the texture is scrolled by {:.2f}, {:.2f}", offset.X, offset.Y), offset == _lastOffset);
    _lastOffset = offset;
}

void TweenEffectsTester::CheckVehicle()
{
    const Vector3 position = Vehicle->GetTransform()->Position();
    // CurrentPoint is a fraction of the route, so 0.25 is shown as 25%.
    Found(fmt::format("the vehicle stands at {:.1f}, {:.1f}, {:.0f}% along its route", position.X, position.Z,
                      Vehicle->CurrentPoint * 100),
          position == _lastPosition);
    _lastPosition = position;
}

void TweenEffectsTester::ParkVehicle()
{
    // This changes just the flag; the vehicle's own behaviour has to act on it.
    Vehicle->StartTween = false;
    Found("the vehicle is told to park");
}

void TweenEffectsTester::CheckParked()
{
    // The reference is the position stored by the last CheckVehicle. It is not updated here, so
    // the check can be repeated against the same spot.
    const bool still = Vehicle->GetTransform()->Position() == _lastPosition;
    Found(still ? "the parked vehicle stays where its route's point puts it" : "the parked vehicle moves", !still);
}

void TweenEffectsTester::DriveVehicle()
{
    Vehicle->StartTween = true;
    Found("the vehicle is told to drive");
}

DESCRIBE(TweenEffectsTester)
{
    Base<DevTester>();
    FIELDS(Pulse, Scroll, Vehicle, Form);
    METHODS(PlayAnimation, StopAnimation, CheckPulse, CheckScroll, CheckVehicle, ParkVehicle, CheckParked,
            DriveVehicle);
}
