#pragma once

#include "engine/animation/AnimationState.h"
#include "engine/animation/PosingComponent.h"

enum class PlayMode { StopSameLayer, StopAll };

/// The clip player: plays shared clips by name, in layers, on its object and those below. An unknown name is
/// harmless. A clip that plays once stops and rewinds at its end, and leaves its last pose; so does the player
/// when it is switched off.
class Animation : public PosingComponent {
public:
    Animation() : PosingComponent(Turn::Last) {}

    /// What Play() plays.
    Handle<AnimationClip> Clip;
    bool PlayAutomatically = true;
    /// For clips that leave it open.
    WrapMode Wrap = WrapMode::Default;

    /// Replaces a clip of that name.
    void AddClip(Handle<AnimationClip> clip, std::string name);
    void AddClip(Handle<AnimationClip> clip) { AddClip(clip, clip->Name()); }
    void RemoveClip(std::string_view name);
    void RemoveClip(const Handle<AnimationClip>& clip);
    int ClipCount() const { return int(_states.size()); }
    Handle<AnimationClip> GetClip(std::string_view name) const;

    /// Empty when there is none.
    Ptr<AnimationState> State(std::string_view name) const;
    /// In the order added.
    const std::vector<Ptr<AnimationState>>& States() const { return _states; }

    /// A clip that is running is not rewound. False when there is no such clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool Play();
    void CrossFade(std::string_view name, float seconds = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Stopping rewinds.
    void Stop(std::string_view name);
    void Stop();
    void Rewind(std::string_view name);
    void Rewind();
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    /// Writes the pose of the enabled states now, active or not.
    void Sample();
    void Advance(float seconds) override;

    /// Each under its own name: for templates.
    std::vector<Handle<AnimationClip>> Clips() const;
    void SetClips(const std::vector<Handle<AnimationClip>>& clips);

protected:
    void OnEnable() override;
    void OnCopied(const Component& source, const CopyMap& map) override;

private:
    WrapMode WrapOf(const AnimationState& state) const;
    bool HasEnded(const AnimationState& state) const;
    static void Halt(AnimationState& state);
    static void Fade(AnimationState& state, float weight, float seconds);

    std::vector<Ptr<AnimationState>> _states;
};
