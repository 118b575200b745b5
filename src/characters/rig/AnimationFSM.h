#pragma once

#include "engine/scene/SceneThing.h"

#include <functional>

struct AnimationEvent;

namespace Vessa::Vorn {

class VornLoader;

/// Rides on a clip's end event, as its object, and routes the event on.
class AnimationFSM : public SceneThing {
public:
    std::function<void(const AnimationEvent&)> EndAction;
    /// The package whose animation made the record. It is held weakly, as the figure may unload it first.
    WeakPtr<VornLoader> theObject;
};

} // namespace Vessa::Vorn
