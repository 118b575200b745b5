#pragma once

#include "engine/math/Vector3.h"

#include <vector>

/// A Catmull-Rom curve through some points, travelled at an even speed.
class TweenPath {
public:
    TweenPath() = default;
    /// A closed path returns to its first point.
    explicit TweenPath(std::vector<Vector3> points, bool closed = false);

    /// The fraction is of the path's length, and is clamped.
    Vector3 PointAt(float fraction) const;
    /// Zero where the path stands still.
    Vector3 DirectionAt(float fraction) const;
    /// The index of the last point passed.
    int WaypointAt(float fraction) const;

private:
    static constexpr int SamplesPerSegment = 10;

    float ParameterAt(float fraction) const;
    Vector3 Sample(float parameter) const;
    Vector3 ControlPoint(int index) const;

    std::vector<Vector3> _points;
    bool _isClosed = false;
    std::vector<float> _distances; // from the start to each sample
};
