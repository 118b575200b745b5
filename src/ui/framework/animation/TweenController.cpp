/*
 * Sorts the tweens under its object into phases by their group and runs the phases in turn. Init
 * evens out the timing within each phase and has the first tween of each call PlayNext by name
 * when it finishes, so the chain drives itself. PlayNext does nothing until Init has run, and
 * while a phase plays, currentPhase already points to the one after it.
 */
#include "ui/framework/animation/TweenController.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Tweener.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

constexpr auto OutOfBounds = "Array out of bounds: Make sure Tween Groups are continuous, starting from 0 up to N, and "
                             "that phases = N+1";

}

void TweenController::Init()
{
    _ready = true;
    // Without the lower bound, a negative count would become a huge size in the cast.
    const auto count = static_cast<size_t>(std::max(phases, 0));
    _phaseMaxDuration.assign(count, 0);
    _phaseMaxDelay.assign(count, 0);
    _phaseTweens.assign(count, {});
    _disabledTweens.clear();
    currentPhase = 0;
    for (const Handle<Ui::Tweener>& tween : GetObject()->GetComponentsInChildren<Ui::Tweener>(false)) {
        if (tween->Group < 0) {
            _disabledTweens.push_back(tween);
            tween->SetEnabled(false);
            continue;
        }
        if (tween->Group >= phases) {
            Faults::Report(OutOfBounds);
            continue;
        }
        const auto phase = static_cast<size_t>(tween->Group);
        tween->EventReceiver = GetObject();
        _phaseMaxDuration[phase] = std::max(_phaseMaxDuration[phase], tween->Duration);
        _phaseMaxDelay[phase] = std::max(_phaseMaxDelay[phase], tween->Delay);
        _phaseTweens[phase].push_back(tween);
    }
    for (size_t phase = 0; phase < count; ++phase) {
        for (const Handle<Ui::Tweener>& tween : _phaseTweens[phase]) {
            tween->Duration = _phaseMaxDuration[phase];
            tween->Delay = _phaseMaxDelay[phase];
        }
        // An empty phase has no tween to call PlayNext, so the sequence waits there until
        // something else calls it.
        if (_phaseTweens[phase].empty())
            Faults::Report("Missing Tween!");
        else
            _phaseTweens[phase].front()->CallWhenFinished = "PlayNext";
    }
}

void TweenController::PlayNext()
{
    if (!IsEnabled() || !_ready)
        return;
    // With two phases, the first two calls play 0 and 1, the third only rewinds, and a fourth
    // starts again.
    if (currentPhase >= phases) {
        currentPhase = 0;
        DisableLeftOut();
        return;
    }
    if (currentPhase == 0)
        DisableLeftOut();
    Log::Info("{}", currentPhase);
    if (currentPhase >= 0 && currentPhase < static_cast<int>(_phaseTweens.size()))
        for (const Handle<Ui::Tweener>& tween : _phaseTweens[static_cast<size_t>(currentPhase)])
            tween->PlayForward();
    else
        Faults::Report(OutOfBounds);
    ++currentPhase;
}

void TweenController::DisableLeftOut() const
{
    for (const Handle<Ui::Tweener>& tween : _disabledTweens)
        if (tween)
            tween->SetEnabled(false);
}

DESCRIBE(TweenController)
{
    Base<Component>();
    FIELDS(phases);
    // Init writes this name into CallWhenFinished as a string, so the two must change together.
    Method("PlayNext", &Type::PlayNext);
    Method("Resume", &Type::Resume);
}
