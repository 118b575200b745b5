#pragma once

#include "devtools/testers/DevTester.h"

class AnimatedEmptyCallToAction;
class AnimatedMapButton;
class AnimatedSwitchButton;
class AnimatedToggle;
class DynamicButton;
class MaterialColorTween;
namespace UI::Elements {
class GenericButtonWithRawImageTexts;
}

/// Drives the small animated widgets of its scene as their screens would, and says what each shows: a deal's
/// countdown, a reward button filled and pressed, the map button's count, a material's pulse, an empty place's call
/// for a tap, and the state that taps left the toggle and the switch button in.
class AnimatedWidgetsTester : public DevTester {
public:
    AnimatedWidgetsTester() : DevTester("AnimatedWidgetsTester") {}

    Handle<DynamicButton> Deal;
    Handle<UI::Elements::GenericButtonWithRawImageTexts> Reward;
    Handle<AnimatedMapButton> Map;
    Handle<MaterialColorTween> Pulse;
    Handle<AnimatedToggle> Toggle;
    Handle<AnimatedSwitchButton> Switch;
    Handle<AnimatedEmptyCallToAction> CallToAction;

    /// A countdown of 30 seconds.
    void StartDeal();
    /// A fault when the countdown shows nothing.
    void CheckDeal();
    void FillReward();
    /// A fault unless the press tells the button's id.
    void PressReward();
    void CountReady();
    void StartPulse();
    void StopPulse();
    void CheckToggle();
    void CheckSwitch();
    /// A fault unless the call is active, and its animator with it.
    void CheckCallToAction();
};
