#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

class PoseMixer;

/// What the animator and the clip player share: while enabled, each is advanced once a frame, seen or not, all
/// animators before all clip players.
class PosingComponent : public Component {
public:
    ~PosingComponent() override;

    /// Moves on by scaled seconds, writes the pose and raises the events that were passed.
    virtual void Advance(float seconds) = 0;

protected:
    enum class Turn { First, Last };

    explicit PosingComponent(Turn turn);
    void OnEnable() override;
    void OnDisable() override;

    PoseMixer& Mixer() { return *_mixer; }
    /// Where in a clip a time that runs on lies.
    static float WrapTime(float time, float length, WrapMode wrap);
    /// Notes the events that playing from one time to another passes. Those at 0 count when it starts there.
    void NoteEvents(const AnimationClip& clip, WrapMode wrap, float from, float to,
                    const Ptr<AnimationState>& state = {});
    /// The handlers may do anything, so this comes last.
    void RaiseEvents();

private:
    Turn _turn;
    std::unique_ptr<PoseMixer> _mixer;
    std::vector<AnimationEvent> _events;
};
