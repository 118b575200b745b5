#pragma once

#include "engine/scene/SceneObject.h"
#include "kits/behaviour/Node.h"
#include "kits/behaviour/WorkingMemory.h"
#include "runtime/Signal.h"

namespace Ai {

struct MindEvent {
    std::string Name;
    std::optional<Vector3> Position;
};

/// Runs a behaviour tree, one tick a frame, starting over in the tick after the tree has ended. While it is not
/// `Active`, or its object is inactive, it waits where it is. A node may reset or destroy its own mind.
class Mind : public Component {
public:
    /// The resource with the tree's XML, without the extension: "trees/Shopper".
    std::string Tree;
    /// What the mind steers; without one, its own object.
    Handle<SceneObject> Body;
    bool Active = true;
    WorkingMemory Memory;
    /// What the tree sends out.
    Signal<const MindEvent&> EventRaised;

    Handle<SceneObject> GetBody() const { return Body ? Body : GetObject(); }
    const Ptr<Node>& Root();

    /// Stops the running nodes, so that the next tick starts from the top. The memory stays.
    void Reset();
    void EnableBehaviour() { Active = true; }
    /// Unlike clearing `Active`, this also resets.
    void DisableBehaviour();

    /// To the tree. An event that no node has taken by the end of the next tick is dropped.
    void SendEvent(std::string name, std::optional<Vector3> position = {});
    std::optional<MindEvent> TakeEvent(std::string_view name);

    /// Whether the tick under way is to unwind without starting anything more.
    bool IsTickAbandoned() const { return _tickAbandoned; }

private:
    struct PendingEvent {
        MindEvent Event;
        long LastTick;
    };

    void OnLoaded() override;
    void OnFrame() override;
    void OnDestroy() override;
    void Release() override;

    Ptr<Node> _root;
    std::vector<PendingEvent> _events;
    long _tick = 0;
    bool _inTick = false;
    bool _tickAbandoned = false;
};

}
