/*
 * Advances the enabled posing components once in each animation phase, and gives them time
 * wrapping and clip events. OnEnable and OnDisable keep the list for a component's turn, which
 * AdvanceAll walks. NoteEvents only queues what was passed; RaiseEvents sends it later, when
 * handlers can no longer disturb the step.
 */
#include "engine/animation/PosingComponent.h"

#include "engine/animation/PoseMixer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace {

// Indexed by Turn, so a further turn needs a larger array.
std::array<std::vector<PosingComponent*>, 2> enabledByTurn;

void AdvanceAll()
{
    // Plain pointers hold until the frame ends, whatever an event's handler destroys.
    static std::vector<PosingComponent*> snapshot;
    for (const std::vector<PosingComponent*>& enabled : enabledByTurn) {
        // Handlers may change the lists, so a copy is walked. Who joins the current list waits a
        // frame; who was switched off meanwhile fails the test below.
        snapshot = enabled;
        for (PosingComponent* component : snapshot)
            if (component->IsActiveAndEnabled())
                Boundary("Animation", [&] { component->Advance(Time::Delta()); });
    }
}

const FrameHook animationHook(FramePhase::Animation, &AdvanceAll);

/// Whether moving from one time to the other arrives at `moment`, or at one a whole number of periods from it.
bool Passes(float moment, float period, float from, float to)
{
    // The start is left out and the end counts, so a moment on the border of two steps passes
    // once.
    if (period <= 0)
        return (from < moment && moment <= to) || (to <= moment && moment < from);
    if (from < to)
        return std::floor((to - moment) / period) > std::floor((from - moment) / period);
    return std::ceil((to - moment) / period) < std::ceil((from - moment) / period);
}

}

PosingComponent::PosingComponent(Turn turn) : _turn(turn), _mixer(std::make_unique<PoseMixer>()) {}

PosingComponent::~PosingComponent() = default;

void PosingComponent::OnEnable()
{
    enabledByTurn[int(_turn)].push_back(this);
}

void PosingComponent::OnDisable()
{
    std::erase(enabledByTurn[int(_turn)], this);
}

float PosingComponent::WrapTime(float time, float length, WrapMode wrap)
{
    if (length > 0 && wrap == WrapMode::Loop)
        return Math::Repeat(time, length);
    if (length > 0 && wrap == WrapMode::PingPong)
        return Math::PingPong(time, length);
    // Also taken for a length of 0, where there is no period to repeat; the result is then 0.
    return Math::Clamp(time, 0.f, length);
}

void PosingComponent::NoteEvents(const AnimationClip& clip, WrapMode wrap, float from, float to,
                                 const Ptr<AnimationState>& state)
{
    const float length = clip.Length();
    for (const AnimationEvent& event : clip.Events) {
        const float moment = Math::Clamp(event.Time, 0.f, length);
        // Passes leaves out the start, so an event at 0 needs its own case.
        bool passed = moment == 0 && from == 0 && to > 0;
        if (wrap == WrapMode::PingPong)
            passed = passed || Passes(moment, 2 * length, from, to) || Passes(-moment, 2 * length, from, to);
        else
            passed = passed || Passes(moment, wrap == WrapMode::Loop ? length : 0, from, to);
        if (passed)
            _events.emplace_back(event).State = state;
    }
}

void PosingComponent::RaiseEvents()
{
    // The queue is emptied first, so events noted by a handler do not alter the list being walked.
    for (const AnimationEvent& event : std::exchange(_events, {}))
        if (!IsDestroyed())
            Boundary(event.FunctionName, [&] { SendMessage(event.FunctionName, Value::From(event)); });
}

DESCRIBE(PosingComponent)
{
    Base<Component>();
}
