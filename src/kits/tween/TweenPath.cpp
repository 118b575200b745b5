/*
 * Builds a curve through the points and a table of the distance covered at each sample. A fraction
 * of the length is looked up there to get a parameter, whose whole part is the segment and whose
 * rest is the place within it; `Sample` turns that into a point.
 */
#include "kits/tween/TweenPath.h"

#include <algorithm>

TweenPath::TweenPath(std::vector<Vector3> points, bool closed) : _points(std::move(points)), _isClosed(closed)
{
    // Four points make three segments, or four when closed. Without segments the table holds only
    // its 0, and `ParameterAt` answers 0.
    const int segments = static_cast<int>(_points.size()) - (closed ? 0 : 1);
    _distances.push_back(0);
    for (int i = 0; i < segments * SamplesPerSegment; ++i) {
        const float step =
            Vector3::Distance(Sample(float(i) / SamplesPerSegment), Sample(float(i + 1) / SamplesPerSegment));
        _distances.push_back(_distances.back() + step);
    }
}

Vector3 TweenPath::PointAt(float fraction) const
{
    return _points.empty() ? Vector3::Zero : Sample(ParameterAt(fraction));
}

Vector3 TweenPath::DirectionAt(float fraction) const
{
    constexpr float Reach = 0.001f;
    return (PointAt(fraction + Reach) - PointAt(fraction - Reach)).Normalized();
}

int TweenPath::WaypointAt(float fraction) const
{
    return static_cast<int>(ParameterAt(fraction));
}

float TweenPath::ParameterAt(float fraction) const
{
    if (_distances.size() < 2)
        return 0;
    const float distance = Math::Clamp01(fraction) * _distances.back();
    // Finds the first sample strictly beyond the distance, so the division below never has a zero
    // gap, even where points coincide. With distances 0, 1, 3 and a distance of 2, the index is 1,
    // `within` 0.5 and the result 0.15.
    const auto after = std::ranges::upper_bound(_distances, distance);
    const auto index = static_cast<float>(after - _distances.begin() - 1);
    const float within = after == _distances.end() ? 0 : (distance - after[-1]) / (*after - after[-1]);
    return (index + within) / SamplesPerSegment;
}

Vector3 TweenPath::Sample(float parameter) const
{
    const int segment = static_cast<int>(parameter);
    const float t = parameter - static_cast<float>(segment);
    const Vector3 a = ControlPoint(segment - 1), b = ControlPoint(segment), c = ControlPoint(segment + 1),
                  d = ControlPoint(segment + 2);
    return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

Vector3 TweenPath::ControlPoint(int index) const
{
    const int count = static_cast<int>(_points.size());
    // Adding `count` keeps index -1 from going negative; an open path repeats its end points
    // instead.
    return _points.at(_isClosed ? (index + count) % count : std::clamp(index, 0, count - 1));
}
