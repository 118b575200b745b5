/*
 * Reduces the fingers to one average, of a member or of a function's result. An empty list gives
 * zero, as the loop that divides by the count does not run.
 */
#include "kits/gestures/Gesture.h"

#include <algorithm>

namespace {

template <class Measure> auto Average(const FingerList& fingers, Measure measure)
{
    std::decay_t<std::invoke_result_t<Measure, Finger&>> sum{};
    for (const Ptr<Finger>& finger : fingers)
        sum += std::invoke(measure, *finger) / static_cast<float>(fingers.Count());
    return sum;
}

}

Vector2 FingerList::AveragePosition() const
{
    return Average(*this, &Finger::Position);
}
Vector2 FingerList::AverageStartPosition() const
{
    return Average(*this, &Finger::StartPosition);
}

// Averages each finger's own distance: two fingers that move 10 pixels in opposite directions give
// 10, though their average position rests.
float FingerList::AverageDistanceFromStart() const
{
    return Average(*this,
                   [](const Finger& finger) { return Vector2::Distance(finger.Position, finger.StartPosition); });
}

bool FingerList::AnyCovered() const
{
    return std::ranges::any_of(*this, [](const Ptr<Finger>& finger) { return finger->IsCovered; });
}
