#pragma once

#include "devtools/testers/DevTester.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class LegacyAnimationController;
class LoopingColorEffect;
class LoopingMaterialEffect;
class LoopingVehicleBehaviour;

/// Watches the looping behaviours of its scene: that the colour pulses, the texture scrolls and the vehicle drives
/// between two looks, that a parked vehicle stands still, and that the clip plays through its controller.
class TweenEffectsTester : public DevTester {
public:
    TweenEffectsTester() : DevTester("TweenEffectsTester") {}

    Handle<LoopingColorEffect> Pulse;
    Handle<LoopingMaterialEffect> Scroll;
    Handle<LoopingVehicleBehaviour> Vehicle;
    Handle<LegacyAnimationController> Form;

    void PlayAnimation();
    void StopAnimation();
    /// Each is a fault when nothing has moved since its last look.
    void CheckPulse();
    void CheckScroll();
    void CheckVehicle();
    void ParkVehicle();
    /// A fault when the parked vehicle has moved since the last look.
    void CheckParked();
    void DriveVehicle();

private:
    Color _lastColor = Color::Clear;
    Vector2 _lastOffset{-1, -1};
    Vector3 _lastPosition{-100, -100, -100};
};
