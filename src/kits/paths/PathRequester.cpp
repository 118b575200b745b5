/*
 * Passes path requests on to PathFinder under a running number, so that only the latest request's
 * answer gets through.
 */
#include "kits/paths/PathRequester.h"

#include "runtime/reflection/Describe.h"

void PathRequester::StartPath(Vector3 start, Vector3 target, std::function<void(const WalkPath&)> answer)
{
    _answer = std::move(answer);
    const auto deliver = [this, request = ++_lastRequest](const WalkPath& path) {
        // The callback is taken out before it runs, so that it can itself call StartPath without
        // its new callback being cleared.
        if (request == _lastRequest && _answer)
            std::exchange(_answer, nullptr)(path);
    };
    PathFinder::Request(start, {{target, Weak(this, deliver)}});
}

DESCRIBE(PathRequester)
{
    Base<Component>();
}
