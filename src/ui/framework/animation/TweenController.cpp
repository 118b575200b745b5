#include "ui/framework/animation/TweenController.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Tweener.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

void TweenController::OnFirstFrame()
{
    _phaseTweens.resize(std::max(Phases, 0));
    for (const auto& tween : GetComponentsInChildren<Ui::Tweener>()) {
        if (tween->Group < 0) {
            _disabledTweens.push_back(tween);
            tween->SetEnabled(false);
        } else if (tween->Group < Phases) {
            _phaseTweens.at(tween->Group).push_back(tween);
        } else {
            Log::Error("Array out of bounds: Make sure Tween Groups are continuous, starting from 0 up to N, and that "
                       "phases = N+1");
        }
    }
    for (const auto& phase : _phaseTweens)
        KeepInStep(phase);
}

void TweenController::KeepInStep(const std::vector<Handle<Ui::Tweener>>& phase)
{
    if (phase.empty()) {
        Log::Error("Missing Tween!");
        return;
    }
    float duration = 0;
    float delay = 0;
    for (const auto& tween : phase) {
        duration = std::max(duration, tween->Duration);
        delay = std::max(delay, tween->Delay);
    }
    for (const auto& tween : phase) {
        tween->Duration = duration;
        tween->Delay = delay;
    }
    phase.front()->Finished.Add(this, &TweenController::PlayNext);
}

void TweenController::PlayNext()
{
    if (!IsEnabled())
        return;
    for (const auto& tween : _disabledTweens)
        tween->SetEnabled(false);
    if (_currentPhase == _phaseTweens.size()) {
        _currentPhase = 0;
        return;
    }
    for (const auto& tween : _phaseTweens.at(_currentPhase++))
        tween->PlayForward();
}

DESCRIBE(TweenController)
{
    Base<Component>();
    FIELDS(Phases);
    METHODS(PlayNext);
    Method("Resume", &Type::PlayNext);
}
