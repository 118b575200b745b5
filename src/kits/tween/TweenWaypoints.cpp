/*
 * Keeps the built path together with copies of the waypoints and flag it came from, and rebuilds
 * it when either differs.
 */
#include "kits/tween/TweenWaypoints.h"

#include "runtime/reflection/Describe.h"

const TweenPath& TweenWaypoints::Path()
{
    if (_builtFrom != Waypoints || _builtClosed != Closed) {
        _path = TweenPath(Waypoints, Closed);
        _builtFrom = Waypoints;
        _builtClosed = Closed;
    }
    return _path;
}

DESCRIBE(TweenWaypoints)
{
    Base<Component>();
    FIELDS(Waypoints, Closed);
}
