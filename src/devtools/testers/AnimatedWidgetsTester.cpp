/*
 * Puts the animated widgets of a scene through their steps and reports with Found what state each
 * is in, the second argument being true for a fault. The methods share nothing but the widgets, so
 * StartDeal belongs before CheckDeal and StartPulse before StopPulse. The widget handles are used
 * without a null test, so the scene must set those that a method touches.
 */
#include "devtools/testers/AnimatedWidgetsTester.h"

#include "engine/animation/Animator.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"
#include "runtime/time/Clock.h"
#include "ui/framework/animation/MaterialColorTween.h"
#include "ui/framework/widgets/AnimatedEmptyCallToAction.h"
#include "ui/framework/widgets/AnimatedMapButton.h"
#include "ui/framework/widgets/AnimatedSwitchButton.h"
#include "ui/framework/widgets/AnimatedToggle.h"
#include "ui/framework/widgets/DynamicButton.h"
#include "ui/framework/widgets/GenericButtonWithRawImageTexts.h"

void AnimatedWidgetsTester::StartDeal()
{
    Deal->Init("dev_deal", "", {}, Clock::UtcNow().AddSeconds(30));
    Found(fmt::format("the deal's countdown {}", Deal->TimerContainer->IsActiveSelf() ? "shows" : "is hidden"),
          !Deal->TimerContainer->IsActiveSelf());
}

void AnimatedWidgetsTester::CheckDeal()
{
    // Ticked by hand, so that the check does not depend on when the widget last ticked by itself.
    // The text is reported but not compared; an empty one alone is a fault.
    Deal->OnTick(0);
    const std::string& text = Deal->TimerText->Text();
    Found(fmt::format("the deal's countdown reads \"{}\"", text), text.empty());
}

void AnimatedWidgetsTester::FillReward()
{
    // A picture that fails to load does not stop the step: Set still receives the null entry with
    // its amount, and the report then counts as a fault.
    const auto picture = Resources::Load<Texture2D>("qoxa_splash.png");
    Reward->Set({}, {picture}, {"x5"});
    Found(picture ? "the reward button shows a picture and its amount" : "there is no picture for the reward button",
          !picture);
}

void AnimatedWidgetsTester::PressReward()
{
    std::string told;
    // The handler writes to a local string by reference, so it must be removed before this method
    // returns; a later press would otherwise write to a dead string. Any handler set earlier is
    // replaced and not put back.
    Reward->onPress = [&told](const std::string& id) { told = id; };
    Reward->OnPressButton();
    Reward->onPress = nullptr;
    Found(fmt::format("the reward button's press tells \"{}\"", told), told != Reward->id);
}

void AnimatedWidgetsTester::CountReady()
{
    Map->SetReadyCount(4);
    Found(fmt::format("the map button counts {} ready", Map->ReadyCount()), Map->ReadyCount() != 4);
}

void AnimatedWidgetsTester::StartPulse()
{
    Pulse->StartColorTween();
    Found(Pulse->IsTweening() ? "the material pulses" : "the material does not pulse", !Pulse->IsTweening());
}

void AnimatedWidgetsTester::StopPulse()
{
    Pulse->StopColorTween();
    Found(Pulse->IsTweening() ? "the material still pulses" : "the pulse has stopped", Pulse->IsTweening());
}

void AnimatedWidgetsTester::CheckToggle()
{
    // Reported without a verdict, since either state is right depending on the taps before.
    Found(fmt::format("the toggle is {}", Toggle->Value() ? "on" : "off"));
}

void AnimatedWidgetsTester::CheckSwitch()
{
    Found(fmt::format("the switch button is {}, its panel {}", EnumName(Switch->State),
                      Switch->TargetSwitchObject->IsActiveSelf() ? "open" : "closed"));
}

void AnimatedWidgetsTester::CheckCallToAction()
{
    const Handle<Animator> animator = CallToAction->GetComponent<Animator>();
    // The animator is tested before GetBool is called on it, so a widget without one is reported
    // as still, which is a fault.
    const bool calls = CallToAction->Active() && animator && animator->GetBool(AnimatedEmptyCallToAction::ACTIVE);
    Found(calls ? "the empty place calls for a tap" : "the empty place is still", !calls);
}

DESCRIBE(AnimatedWidgetsTester)
{
    Base<DevTester>();
    FIELDS(Deal, Reward, Map, Pulse, Toggle, Switch, CallToAction);
    METHODS(StartDeal, CheckDeal, FillReward, PressReward, CountReady, StartPulse, StopPulse, CheckToggle, CheckSwitch,
            CheckCallToAction);
}
