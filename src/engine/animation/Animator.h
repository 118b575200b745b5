#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/PosingComponent.h"

#include <map>

class ClassInfo;
class StateMachineBehaviour;

/// Runs a controller's state machine on its object and those below. Unknown parameters and states are ignored.
/// It keeps its states and parameters while it is inactive.
class Animator : public PosingComponent {
public:
    Animator() : PosingComponent(Turn::First) {}

    /// 0 holds the frame.
    float Speed = 1;

    Handle<AnimatorController> Controller() const { return _controller; }
    /// Starts afresh, unless the new controller has the same state machine.
    void SetController(Handle<AnimatorController> controller);
    bool IsInitialized() const { return _controller && IsActiveAndEnabled(); }
    /// Back to the first states and the default parameters.
    void Rebind();

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value) { SetFloat(name, value); }
    void SetInteger(std::string_view name, int value) { SetFloat(name, float(value)); }
    /// Stays set until a transition uses it.
    void SetTrigger(std::string_view name) { SetFloat(name, 1); }
    void ResetTrigger(std::string_view name) { SetFloat(name, 0); }
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    int GetInteger(std::string_view name) const;

    /// Plays a state from its start, within the call; without a layer, in every layer that has it. A state that
    /// is played again is not told that it was left.
    void Play(std::string_view state, std::optional<int> layer = std::nullopt);
    int LayerCount() const { return int(_layers.size()); }
    /// The state last entered; empty without such a layer.
    std::string_view CurrentState(int layer = 0) const;
    /// How far that has played, with 1 for its end.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    void Advance(float seconds) override;

private:
    /// One run of a state.
    struct Run {
        int State;
        float Progress = 0;
        float BlendSeconds = 0;
        float Age = 0;
        /// Its behaviour has been told all that it will be.
        bool Dismissed = false;

        float Share() const;
    };

    struct Notice {
        int Layer;
        int State;
        bool Entered;
    };

    void Enter(int layer, int state, float blendSeconds);
    void Dismiss(int layer, Run& run);
    void AdvanceRuns(int layer, float seconds);
    void FollowTransition(int layer);
    void DropHiddenRuns(int layer);
    void MixLayer(int layer);
    void DeliverNotices();

    Handle<AnimatorController> _controller;
    std::shared_ptr<const StateMachine> _machine;
    std::vector<float> _parameters;
    /// For each layer the runs that show, the newest last.
    std::vector<std::vector<Run>> _layers;
    std::vector<int> _usedTriggers;
    std::vector<Notice> _notices;
    std::map<const ClassInfo*, Ptr<StateMachineBehaviour>> _behaviours;
};
