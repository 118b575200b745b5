#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Signal.h"

class Animation;
class FeederTask;
class PathFollower;
class PetActionPopover;

namespace Ai {
class Mind;
struct MindEvent;
}

/// A pet on the floor, made by instantiating `TemplatePath`. It stands between the pet's tree, its popover and the
/// feeder, and does without a tree or a popover. A pet that wants to play shows its play button; one without a
/// popover (no template, or no overlay camera to hang it under) shows nothing, and plays only when called.
/// Its model plays the clip of what it does: "Sleep" from its tree's "Sleep" to its "Awake", "Play" from "Playing" to
/// "DonePlaying", "Walk" while it moves and "Idle" while it stands.
class PetView : public Component {
public:
    static constexpr auto TemplatePath = "prefabs/Pets/Pet (Cat)";

    Handle<Ai::Mind> BehaviorTree;
    /// What a popover follows.
    Handle<Transform> BoundsTop;
    /// Where a feeder stands.
    std::vector<Handle<Transform>> Spots;
    /// The popover's template, made only in a scene with the overlay camera; without it the pet has no popover.
    std::string PopoverTemplate;
    Handle<PetActionPopover> ActionPopover;

    /// In order of creation.
    static const std::vector<Handle<PetView>>& PetViewList();
    static void RemoveAllPets();

    void WakeUp();
    /// Calls the feeder, unless one has been called.
    void RequestPlay();
    void MoveToPosition(Vector3 position);
    bool HasOpenTask() const { return static_cast<bool>(_feederTask); }
    /// The clip that its model plays now.
    std::string_view Pose() const;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    void OnMindEvent(const Ai::MindEvent& event);
    void Play(Handle<SceneObject> feeder);
    void FailToPlay();

    Ptr<FeederTask> _feederTask;
    Subscription _mindEvents;
    Handle<Animation> _model;
    Handle<PathFollower> _follower;
    bool _asleep = false;
    bool _playing = false;
    /// Seconds it has stood still, so that a frame's halt on its way does not stop its walk.
    float _stillFor = 1;
    std::string _pose;
};
