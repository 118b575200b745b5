/*
 * Runs a state machine with a list of runs for each layer, the last being the current state and
 * the earlier ones still blending out. Advance moves the runs, follows at most one transition a
 * layer, drops runs that newer ones cover, and mixes the rest into the pose. Entering and leaving
 * are queued as notices and delivered after the layers are done, since behaviours may call back
 * into the animator. Once set up, a layer has at least one run, and calls to back() rely on that.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/StateMachine.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

bool Holds(const StateMachine::Condition& condition, float value)
{
    switch (condition.Test) {
    case '<': return value < condition.Operand;
    case '>': return value > condition.Operand;
    case '=': return value == condition.Operand;
    default: return value != condition.Operand;
    }
}

WrapMode WrapOf(const StateMachine::State& state)
{
    // A state that does not loop holds its last frame until something leaves it.
    return state.Loop ? WrapMode::Loop : WrapMode::ClampForever;
}

}

float Animator::Run::Share() const
{
    // Testing the age first also covers a blend of zero seconds, which would otherwise divide by
    // zero. A blend of 0.4 s at age 0.2 gives a share of 0.5.
    return Age >= BlendSeconds ? 1 : Math::SmoothStep(0, 1, Age / BlendSeconds);
}

void Animator::SetController(Handle<AnimatorController> controller)
{
    _controller = controller;
    const std::shared_ptr<const StateMachine> machine = controller ? controller->Machine() : nullptr;
    // Controllers that share a state machine can be swapped without a reset, so their clips change
    // in mid-play.
    if (std::exchange(_machine, machine) != machine)
        Rebind();
}

void Animator::Rebind()
{
    _parameters.clear();
    // Waiting notices hold indices into the former machine, so they must go with it. The runs are
    // discarded without an exit notice.
    _notices.clear();
    _layers.assign(_machine ? _machine->Layers.size() : 0, {});
    if (!_machine)
        return;
    for (const StateMachine::Parameter& parameter : _machine->Parameters)
        _parameters.push_back(parameter.Default);
    // Each layer begins in its first state without a blend. The enter notices wait for the next
    // Advance or Play.
    for (int layer = 0; layer < LayerCount(); ++layer)
        Enter(layer, 0, 0);
}

void Animator::SetFloat(std::string_view name, float value)
{
    // Values run parallel to the machine's parameters and are all floats, with 0 and 1 for
    // booleans and triggers. Without a machine the list is empty, so the loop never touches the
    // null pointer.
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_machine->Parameters[i].Name == name)
            _parameters[i] = value;
}

float Animator::GetFloat(std::string_view name) const
{
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_machine->Parameters[i].Name == name)
            return _parameters[i];
    return 0;
}

int Animator::GetInteger(std::string_view name) const
{
    return Truncate(GetFloat(name));
}

void Animator::Play(std::string_view name, std::optional<int> onlyLayer)
{
    for (int layer = 0; layer < LayerCount(); ++layer) {
        const std::vector<StateMachine::State>& states = _machine->Layers[layer].States;
        const auto state = std::ranges::find(states, name, &StateMachine::State::Name);
        // An absent layer argument falls back to the layer at hand and so matches each one.
        if (state == states.end() || onlyLayer.value_or(layer) != layer)
            continue;
        const int index = state - states.begin();
        for (Run& run : _layers[layer]) {
            // Runs of the same state are marked first, which keeps Dismiss from queuing an exit
            // for them; runs of other states do get one.
            run.Dismissed = run.Dismissed || run.State == index;
            Dismiss(layer, run);
        }
        Enter(layer, index, state->BlendIn);
        DropHiddenRuns(layer);
    }
    // Delivery waits until the loop is over, because a behaviour may replace the machine and
    // layers that it walks.
    DeliverNotices();
}

std::string_view Animator::CurrentState(int layer) const
{
    if (layer < 0 || layer >= LayerCount())
        return {};
    return _machine->Layers[layer].States[_layers[layer].back().State].Name;
}

float Animator::NormalizedTime(int layer) const
{
    return layer >= 0 && layer < LayerCount() ? _layers[layer].back().Progress : 0;
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && layer < LayerCount() && _layers[layer].size() > 1;
}

void Animator::Advance(float seconds)
{
    if (!_controller)
        return;
    for (int layer = 0; layer < LayerCount(); ++layer) {
        AdvanceRuns(layer, seconds * Speed);
        // Following the transition before mixing puts the new run into this frame's pose. If it
        // has no blend time, it hides the older runs at once.
        FollowTransition(layer);
        DropHiddenRuns(layer);
        MixLayer(layer);
    }
    // A trigger serves every layer of the frame in which it is used.
    for (const int used : std::exchange(_usedTriggers, {}))
        _parameters[used] = 0;
    Mixer().Write(*GetTransform());
    DeliverNotices();
    RaiseEvents();
}

void Animator::Enter(int layer, int state, float blendSeconds)
{
    // Re-entering a state queues the exit of its earlier run before the new enter. Runs of other
    // states get theirs only when they are hidden.
    for (Run& run : _layers[layer])
        if (run.State == state)
            Dismiss(layer, run);
    _layers[layer].push_back({state, _machine->Layers[layer].States[state].Start, blendSeconds});
    _notices.push_back({layer, state, true});
}

void Animator::Dismiss(int layer, Run& run)
{
    // The flag limits each run to one exit notice, whichever caller gets here first.
    if (!std::exchange(run.Dismissed, true))
        _notices.push_back({layer, run.State, false});
}

void Animator::AdvanceRuns(int layer, float seconds)
{
    for (Run& run : _layers[layer]) {
        const StateMachine::State& state = _machine->Layers[layer].States[run.State];
        const Handle<AnimationClip> clip = state.Clip ? _controller->ClipAt(*state.Clip) : nullptr;
        // A slot without a usable clip still takes the time that the machine gives for it, and a
        // state without a slot takes one second, so exit times keep working.
        const float length = clip && clip->Length() > 0 ? clip->Length()
                             : state.Clip               ? _machine->Clips[*state.Clip].Seconds
                                                        : 1;
        const float speed = state.Speed * (state.SpeedParameter ? _parameters[*state.SpeedParameter] : 1);
        // Progress is a fraction of the length: 0.1 s of a 2 s clip at speed 1 adds 0.05. It is
        // not wrapped, so a looping state passes 1 and goes on.
        const float from = std::exchange(run.Progress, run.Progress + seconds * speed / length);
        // Age grows even when time runs backwards, so a blend still completes. The state's own
        // speed does not affect it.
        run.Age += std::abs(seconds);
        // Only the newest run raises events; those blending out stay silent.
        if (clip && &run == &_layers[layer].back())
            NoteEvents(*clip, WrapOf(state), from * length, run.Progress * length);
    }
}

void Animator::FollowTransition(int layer)
{
    const Run run = _layers[layer].back();
    for (const StateMachine::Transition& transition : _machine->Layers[layer].States[run.State].Transitions) {
        const auto holds = [&](const StateMachine::Condition& condition) {
            return Holds(condition, _parameters[condition.Parameter]);
        };
        // The first transition in the machine's order that fits is taken. One without conditions
        // needs only its exit time, and a looping state at progress 1.2 is past an exit time of
        // 0.9.
        if (run.Progress < transition.ExitTime || !std::ranges::all_of(transition.Conditions, holds))
            continue;
        for (const StateMachine::Condition& condition : transition.Conditions)
            if (_machine->Parameters[condition.Parameter].IsTrigger)
                _usedTriggers.push_back(condition.Parameter);
        return Enter(layer, transition.To, transition.Seconds);
    }
}

void Animator::DropHiddenRuns(int layer)
{
    // A state that is played again and again while time stands still must not pile up.
    constexpr std::size_t mostRuns = 6;
    std::vector<Run>& runs = _layers[layer];
    // Walks back from the newest run to one with a full share, which covers everything older. With
    // shares 1, 0.4, 1 and 0.3, oldest first, the last two stay.
    std::size_t oldestShown = runs.size() - 1;
    while (oldestShown > 0 && runs[oldestShown].Share() < 1 && runs.size() - oldestShown < mostRuns)
        --oldestShown;
    for (std::size_t i = 0; i < oldestShown; ++i)
        Dismiss(layer, runs[i]);
    runs.erase(runs.begin(), runs.begin() + oldestShown);
}

void Animator::MixLayer(int layer)
{
    const StateMachine::Layer& rules = _machine->Layers[layer];
    float left = 1;
    for (auto run = _layers[layer].rbegin(); run != _layers[layer].rend(); ++run) {
        // Each run takes its share of what newer ones left. Shares of 0.5, 0.5 and 1, newest
        // first, give weights of 0.5, 0.25 and 0.25. A run without a clip uses up its weight but
        // adds no pose.
        const float weight = left * run->Share();
        left -= weight;
        const StateMachine::State& state = rules.States[run->State];
        if (const Handle<AnimationClip> clip = state.Clip ? _controller->ClipAt(*state.Clip) : nullptr)
            Mixer().Add(*clip, WrapTime(run->Progress, 1, WrapOf(state)) * clip->Length(), weight, rules.Mask);
    }
    Mixer().CloseLayer(rules.Weight);
}

void Animator::DeliverNotices()
{
    // A behaviour may play states or change the controller, so each notice is taken off before it is given.
    while (!_notices.empty() && !IsDestroyed()) {
        const Notice notice = _notices.front();
        _notices.erase(_notices.begin());
        // This copy of the pointer keeps the state and its name alive if the behaviour changes the
        // controller during the call.
        const std::shared_ptr<const StateMachine> machine = _machine;
        const StateMachine::State& state = machine->Layers[notice.Layer].States[notice.State];
        if (!state.Behaviour)
            continue;
        // There is one behaviour object for each class, shared by all states and layers that name
        // it, and it outlives a Rebind.
        Ptr<StateMachineBehaviour>& behaviour = _behaviours[state.Behaviour];
        if (!behaviour)
            behaviour = state.Behaviour->Create().Cast<StateMachineBehaviour>();
        notice.Entered ? behaviour->OnStateEnter(*this, state.Name, notice.Layer)
                       : behaviour->OnStateExit(*this, state.Name, notice.Layer);
    }
}

DESCRIBE(Animator)
{
    Base<PosingComponent>();
    Accessor("Controller", &Type::Controller, &Type::SetController);
    FIELDS(Speed);
}
