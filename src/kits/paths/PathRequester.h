#pragma once

#include "kits/paths/PathFinder.h"

/// Asks for one character's paths, one at a time: a new request drops the answer to the last, as does destruction.
/// For answers that must all arrive use PathFinder::Request.
class PathRequester : public Component {
public:
    void StartPath(Vector3 start, Vector3 target, std::function<void(const WalkPath&)> answer);
    void Cancel() { _answer = nullptr; }
    /// Whether no answer is awaited.
    bool IsDone() const { return !_answer; }

private:
    std::function<void(const WalkPath&)> _answer;
    int _lastRequest = 0;
};
