#pragma once

#include "engine/scene/SceneObject.h"
#include "runtime/Signal.h"

class PetActionPopover;

namespace Ai {
class Mind;
struct MindEvent;
}

/// A pet on the floor, made by instantiating `TemplatePath`. It stands between the pet's tree, its popover and the
/// feeder, and does without either of the first two.
class PetView : public Component {
public:
    static constexpr auto TemplatePath = "Pet (Cat)";

    Handle<Ai::Mind> BehaviorTree;
    /// What the popover follows.
    Handle<Transform> BoundsTop;
    /// Where a feeder stands.
    std::vector<Handle<Transform>> Spots;
    Handle<SceneObject> PopoverTemplate;
    Handle<PetActionPopover> ActionPopover;

    /// In order of creation.
    static const std::vector<Handle<PetView>>& PetViewList();
    static void RemoveAllPets();

    void WakeUp();
    /// Calls the feeder, unless one has been called.
    void RequestPlay();
    void MoveToPosition(Vector3 position);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void OnMindEvent(const Ai::MindEvent& event);
    void Play(Handle<SceneObject> feeder);
    /// Ends the wait for the feeder, and tells the tree how.
    void StopWaiting(std::string event);

    bool _awaitsFeeder = false;
    Subscription _mindEvents;
};
