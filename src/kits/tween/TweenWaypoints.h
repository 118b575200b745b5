#pragma once

#include "engine/scene/Component.h"
#include "kits/tween/TweenPath.h"

/// A route laid out in a scene: its waypoints, in world space, and the path through them, for a tween to follow or
/// for placing something part of the way along it.
class TweenWaypoints : public Component {
public:
    std::vector<Vector3> Waypoints;
    bool Closed = false;

    /// Through every waypoint, even along its length; made afresh when the waypoints have changed.
    const TweenPath& Path();

private:
    TweenPath _path;
    std::vector<Vector3> _builtFrom;
    bool _builtClosed = false;
};
