/*
 * Turns a list of named states into a pose each time it advances. Playing and stopping change only
 * flags, times, weights and fade rates; Advance then moves times and weights, samples, and halts
 * whatever has ended. Sample hands the mixer one layer at a time, lowest first, and closes each
 * before starting the next. Each name belongs to one state at most, which is what makes lookup by
 * name unambiguous.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/PoseMixer.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

void Animation::AddClip(Handle<AnimationClip> clip, std::string name)
{
    if (!clip)
        return;
    // The earlier state of that name is dropped with its time, weight and settings. A null clip
    // has already returned above, so it leaves the earlier state in place.
    RemoveClip(name);
    _states.push_back(New<AnimationState>(std::move(name), clip));
}

void Animation::RemoveClip(std::string_view name)
{
    // An unknown name yields a null pointer, which matches nothing in the list, so nothing is
    // erased.
    std::erase(_states, State(name));
}

void Animation::RemoveClip(const Handle<AnimationClip>& clip)
{
    // The handle is captured by copy because the caller's reference may lie inside a state that is
    // erased here.
    std::erase_if(_states, [clip](const Ptr<AnimationState>& state) { return state->Clip == clip; });
}

Handle<AnimationClip> Animation::GetClip(std::string_view name) const
{
    const Ptr<AnimationState> state = State(name);
    return state ? state->Clip : nullptr;
}

Ptr<AnimationState> Animation::State(std::string_view name) const
{
    const auto state = std::ranges::find(_states, name, &AnimationState::Name);
    return state == _states.end() ? nullptr : *state;
}

std::vector<Handle<AnimationClip>> Animation::Clips() const
{
    std::vector<Handle<AnimationClip>> clips;
    for (const Ptr<AnimationState>& state : _states)
        clips.push_back(state->Clip);
    return clips;
}

// Null entries are skipped, and of two clips with the same name the later one stays.
void Animation::SetClips(const std::vector<Handle<AnimationClip>>& clips)
{
    _states.clear();
    for (const Handle<AnimationClip>& clip : clips)
        if (clip)
            AddClip(clip);
}

void Animation::OnCopied(const Component& source, const CopyMap&)
{
    // The copy gets states of its own, so that playing one object does not move the other. Only
    // clip and name carry over; time, weight, speed and layer start at their defaults.
    _states.clear();
    for (const Ptr<AnimationState>& state : static_cast<const Animation&>(source)._states)
        AddClip(state->Clip, state->Name);
}

void Animation::OnEnable()
{
    PosingComponent::OnEnable();
    if (PlayAutomatically && !IsPlaying())
        Play();
}

bool Animation::Play()
{
    if (!Clip)
        return false;
    // A state that already has the clip's name is played as it is, even if it holds a different
    // clip.
    if (!State(Clip->Name()))
        AddClip(Clip);
    return Play(Clip->Name());
}

bool Animation::Play(std::string_view name, PlayMode mode)
{
    // Zero seconds makes the fade take effect within the call. CrossFade passes over an unknown
    // name silently, so the lookup after it supplies the result.
    CrossFade(name, 0, mode);
    return State(name) != nullptr;
}

void Animation::CrossFade(std::string_view name, float seconds, PlayMode mode)
{
    const Ptr<AnimationState> played = State(name);
    if (!played)
        return;
    for (const Ptr<AnimationState>& other : _states)
        if (other != played && other->Enabled && (mode == PlayMode::StopAll || other->Layer == played->Layer))
            Fade(*other, 0, seconds);
    // A state that was off fades in from 0, while a running one goes on from its present weight.
    // With a fade of 0.5 s, one that stands at 0.4 gains 2 a second and is full after 0.3 s.
    if (!std::exchange(played->Enabled, true))
        played->Weight = 0;
    Fade(*played, 1, seconds);
}

void Animation::Fade(AnimationState& state, float weight, float seconds)
{
    state._targetWeight = weight;
    // The rate is for a full change from 0 to 1, so a smaller change ends sooner than the given
    // time.
    state._fadeRate = seconds > 0 ? 1 / seconds : 0;
    if (seconds > 0)
        return;
    state.Weight = weight;
    if (weight == 0)
        Halt(state);
}

void Animation::Halt(AnimationState& state)
{
    state.Enabled = false;
    // The target weight can stay, since CrossFade sets it anew whenever it plays the state.
    state.Time = state.Weight = state._fadeRate = 0;
}

void Animation::Stop(std::string_view name)
{
    if (const Ptr<AnimationState> state = State(name))
        Halt(*state);
}

void Animation::Stop()
{
    for (const Ptr<AnimationState>& state : _states)
        Halt(*state);
}

void Animation::Rewind(std::string_view name)
{
    if (const Ptr<AnimationState> state = State(name))
        state->Time = 0;
}

void Animation::Rewind()
{
    for (const Ptr<AnimationState>& state : _states)
        state->Time = 0;
}

bool Animation::IsPlaying(std::string_view name) const
{
    const Ptr<AnimationState> state = State(name);
    return state && state->Enabled;
}

bool Animation::IsPlaying() const
{
    return std::ranges::any_of(_states, &AnimationState::Enabled);
}

WrapMode Animation::WrapOf(const AnimationState& state) const
{
    // The first setting that is not Default wins: state, then clip, then player. A looping clip
    // under a player set to Once therefore loops. The state must have a clip.
    for (const WrapMode wrap : {state.Wrap, state.Clip->Wrap, Wrap})
        if (wrap != WrapMode::Default)
            return wrap;
    return WrapMode::Once;
}

bool Animation::HasEnded(const AnimationState& state) const
{
    // A fade rate still above 0 tells a finished fade-out from a state whose weight was merely set
    // to 0, which goes on running.
    if (!state.Clip || (state._fadeRate > 0 && state._targetWeight == 0 && state.Weight == 0))
        return true;
    // A 2 s clip ends at time 2 when played forwards and at 0 when played backwards. At speed 0 it
    // does not end.
    return WrapOf(state) == WrapMode::Once &&
           ((state.Speed > 0 && state.Time >= state.Length()) || (state.Speed < 0 && state.Time <= 0));
}

void Animation::Sample()
{
    // An empty optional compares less than every number, so the first call finds the lowest layer
    // in use. Enabled states on layers 5, 0 and 5 give 0, then 5, then empty, which ends the loop
    // below.
    const auto lowestLayerAbove = [&](std::optional<int> floor) {
        std::optional<int> lowest;
        for (const Ptr<AnimationState>& state : _states)
            if (state->Enabled && state->Layer > floor && (!lowest || state->Layer < lowest))
                lowest = state->Layer;
        return lowest;
    };
    for (std::optional<int> layer = lowestLayerAbove({}); layer; layer = lowestLayerAbove(layer)) {
        for (const Ptr<AnimationState>& state : _states)
            if (state->Enabled && state->Layer == layer && state->Clip)
                Mixer().Add(*state->Clip, WrapTime(state->Time, state->Length(), WrapOf(*state)), state->Weight);
        Mixer().CloseLayer();
    }
    Mixer().Write(*GetTransform());
}

void Animation::Advance(float seconds)
{
    if (!IsPlaying())
        return;
    for (const Ptr<AnimationState>& state : _states) {
        if (!state->Enabled || !state->Clip)
            continue;
        // The old time is kept because events are looked up over the stretch from it to the new
        // one.
        const float from = std::exchange(state->Time, state->Time + state->Speed * seconds);
        NoteEvents(*state->Clip, WrapOf(*state), from, state->Time, state);
        state->Weight = Math::MoveTowards(state->Weight, state->_targetWeight, state->_fadeRate * seconds);
    }
    // Sampling comes before halting, which zeroes time and weight; otherwise the last pose of an
    // ending clip would not be written.
    Sample();
    for (const Ptr<AnimationState>& state : _states) {
        if (state->Enabled && HasEnded(*state))
            Halt(*state);
        else if (state->Weight == state->_targetWeight)
            state->_fadeRate = 0;
    }
    // This stays outside the loops, so that a handler that adds or removes clips cannot upset the
    // iteration.
    RaiseEvents();
}

DESCRIBE(Animation)
{
    Base<PosingComponent>();
    FIELDS(Clip, PlayAutomatically, Wrap);
    Accessor("Clips", &Type::Clips, &Type::SetClips);
}
