#pragma once

#include "characters/animation/AnimationSetSequence.h"
#include "runtime/Handle.h"
#include "runtime/Signal.h"

#include <map>

struct AnimationEvent;

namespace Vessa::Vorn {
class Character;
class VornLoader;
}

namespace Vessa::CharacterSystem {

using AnimationEvents = std::vector<AnimationEvent>;

/// Plays an endless sequence of animation sets on a figure: the body set on every layer but the head, the face set
/// on the head, and the next step once every body layer has ended. `vorns` must hold a loaded package, its clips
/// added to the figure, for each id of `GetAllAnimationIds()`.
class AnimationSetPlayer : public Object {
public:
    using Enumerator = AnimationSetSequence::AnimationSetSequenceEnumerator;

    AnimationSetPlayer(Handle<Vorn::Character> character, Ptr<Enumerator> enumerator,
                       std::map<int, Ptr<Vorn::VornLoader>> vorns);

    Signal<> OnBeforePlayNext, OnAfterPlayNext;
    /// Applies both packages on each step even when their ids did not change. Every start and stop sets it; only a
    /// caller clears it.
    bool ForcePlay = false;

    bool IsPlaying() const { return _isPlaying; }
    const AnimationSet& Current() const { return _current; }
    const std::map<int, Ptr<Vorn::VornLoader>>& Vorns() const { return _vorns; }

    void Play();
    void PlayNext();
    /// What plays goes on; the next end of the body finds the player stopped.
    void Stop();
    /// One step; also what the body layers call at their end.
    void PlayCallback(const AnimationEvents& events);
    void LoopBodyAnimationCallback(const AnimationEvents& events);
    void LoopHeadAnimationCallback(const AnimationEvents& events);
    void ReturnIdleCallback(const AnimationEvents& events);

private:
    void SetPlaying(bool playing);

    Handle<Vorn::Character> _character;
    Ptr<Enumerator> _enumerator;
    std::map<int, Ptr<Vorn::VornLoader>> _vorns;
    bool _isPlaying = false;
    AnimationSet _current;
};

/// Turns the end notices of every layer of one animation into one call, with the notices of that cycle.
class CharacterAnimationSingleCallback : public Object {
public:
    using EndedCallback = std::function<void(const AnimationEvents&)>;

    CharacterAnimationSingleCallback(Handle<Vorn::Character> character, EndedCallback endedCallback);

    int LayerTotal = 0;

    void Callback(const AnimationEvent* event);

private:
    Handle<Vorn::Character> _character;
    int _layerCount = 0;
    EndedCallback _endedCallback;
    AnimationEvents _stackedAniEvents;
};

namespace CharacterAnimationExtensions {

Ptr<AnimationSetPlayer> CreateAnimationSetPlayer(Handle<Vorn::Character> character,
                                                 Ptr<AnimationSetSequence::AnimationSetSequenceEnumerator> enumerator,
                                                 std::map<int, Ptr<Vorn::VornLoader>> preloadedAnimationVorns);
/// Answers the number of layers whose ends are awaited; with none the callback never comes.
int ApplyAnimationWithSingleCallback(const Handle<Vorn::Character>& character, const Ptr<Vorn::VornLoader>& vorn,
                                     int layers, CharacterAnimationSingleCallback::EndedCallback endedCallback);

}

}
