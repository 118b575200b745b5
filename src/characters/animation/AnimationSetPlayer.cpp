/*
 * Walks an enumerator of animation sets and applies the body and face packages of each to a
 * figure. Play and PlayNext take a step through PlayCallback; from then on the body animation
 * drives the player, because PlayCallback is also its end callback and a finished body cycle asks
 * for the next step. CharacterAnimationSingleCallback sits between the two and folds the end
 * notices of several layers into one call. The playing flag changes only in SetPlaying, so a
 * change of it cannot miss ForcePlay.
 */
#include "characters/animation/AnimationSetPlayer.h"

#include "assets/vorn/VornLoader.h"
#include "characters/rig/Character.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/scene/SceneObject.h"

namespace Vessa::CharacterSystem {

using Vorn::AnimLayers;

AnimationSetPlayer::AnimationSetPlayer(Handle<Vorn::Character> character, Ptr<Enumerator> enumerator,
                                       std::map<int, Ptr<Vorn::VornLoader>> vorns)
    : _character(character), _enumerator(std::move(enumerator)), _vorns(std::move(vorns))
{
}

void AnimationSetPlayer::SetPlaying(bool playing)
{
    // Only a real change raises ForcePlay, so PlayNext on a running player respects a flag the
    // caller has cleared. On the first start it also gets a set with ids 0 and 0 applied, which
    // would otherwise equal the initial _current and be skipped.
    if (std::exchange(_isPlaying, playing) != playing)
        ForcePlay = true;
}

void AnimationSetPlayer::Play()
{
    if (_isPlaying)
        return;
    SetPlaying(true);
    PlayCallback({});
}

// Steps at once, without waiting for the body to end, even when the player is already running;
// Play does nothing in that case.
void AnimationSetPlayer::PlayNext()
{
    SetPlaying(true);
    PlayCallback({});
}

void AnimationSetPlayer::Stop()
{
    SetPlaying(false);
}

void AnimationSetPlayer::PlayCallback(const AnimationEvents& /*events*/)
{
    const bool active = _character && _character->GetObject()->IsActiveSelf();
    if (active && !_isPlaying)
        return;
    // The figure is tested before MoveNext, so an absent or inactive one stops the player without
    // using up a step.
    if (!active || !_enumerator->MoveNext()) {
        SetPlaying(false);
        return;
    }
    // Listeners still see the former pair in Current() here, and the value they leave in ForcePlay
    // decides this very step.
    OnBeforePlayNext.Raise();
    const AnimationSet next = _enumerator->Current();
    // An unchanged body needs no new callback: its layers were rewound as they ended, and the
    // callback object applied earlier counts the next cycle and reports again.
    if (next.BodyAnimationId != _current.BodyAnimationId || ForcePlay) {
        _current.BodyAnimationId = next.BodyAnimationId;
        // The figure keeps the callback for as long as its layer does; the player may go first.
        CharacterAnimationExtensions::ApplyAnimationWithSingleCallback(_character, _vorns.at(next.BodyAnimationId),
                                                                       int(AnimLayers::ExceptHead),
                                                                       Weak(this, &AnimationSetPlayer::PlayCallback));
    }
    if (next.FaceAnimationId != _current.FaceAnimationId || ForcePlay) {
        _current.FaceAnimationId = next.FaceAnimationId;
        CharacterAnimationExtensions::ApplyAnimationWithSingleCallback(
            _character, _vorns.at(next.FaceAnimationId), int(AnimLayers::Head), [](const AnimationEvents&) {});
    }
    OnAfterPlayNext.Raise();
}

void AnimationSetPlayer::LoopBodyAnimationCallback(const AnimationEvents& events)
{
    for (const AnimationEvent& event : events)
        _character->LoopBodyAnimationCallback(event);
}

void AnimationSetPlayer::LoopHeadAnimationCallback(const AnimationEvents& events)
{
    for (const AnimationEvent& event : events)
        _character->LoopHeadAnimationCallback(event);
}

void AnimationSetPlayer::ReturnIdleCallback(const AnimationEvents& events)
{
    for (const AnimationEvent& event : events)
        _character->ReturnIdleCallback(event);
}

CharacterAnimationSingleCallback::CharacterAnimationSingleCallback(Handle<Vorn::Character> character,
                                                                   EndedCallback endedCallback)
    : _character(character), _endedCallback(std::move(endedCallback))
{
}

void CharacterAnimationSingleCallback::Callback(const AnimationEvent* event)
{
    if (event) {
        _stackedAniEvents.push_back(*event);
        // A layer that has ended starts over while the others finish.
        if (event->State)
            event->State->Time = 0;
    }
    // With a LayerTotal of 3, the first two notices only raise the count and the third passes on
    // the whole cycle. A null event counts as an ended layer but adds nothing to the list.
    if (++_layerCount != LayerTotal)
        return;
    // Count and list are emptied before the call, so the next cycle of the same animation starts
    // from zero.
    _layerCount = 0;
    const AnimationEvents cycle = std::exchange(_stackedAniEvents, {});
    if (_endedCallback)
        _endedCallback(cycle);
}

namespace CharacterAnimationExtensions {

Ptr<AnimationSetPlayer> CreateAnimationSetPlayer(Handle<Vorn::Character> character,
                                                 Ptr<AnimationSetSequence::AnimationSetSequenceEnumerator> enumerator,
                                                 std::map<int, Ptr<Vorn::VornLoader>> preloadedAnimationVorns)
{
    return New<AnimationSetPlayer>(character, std::move(enumerator), std::move(preloadedAnimationVorns));
}

int ApplyAnimationWithSingleCallback(const Handle<Vorn::Character>& character, const Ptr<Vorn::VornLoader>& vorn,
                                     int layers, CharacterAnimationSingleCallback::EndedCallback endedCallback)
{
    // The lambda holds this object, which therefore lives as long as the figure keeps the lambda.
    // Its LayerTotal is known only once ApplyAnimation has answered.
    const auto single = New<CharacterAnimationSingleCallback>(character, std::move(endedCallback));
    single->LayerTotal = character->ApplyAnimation(
        vorn, AnimLayers(layers), [single](const AnimationEvent& event) { single->Callback(&event); }, 0);
    return single->LayerTotal;
}

}

}
