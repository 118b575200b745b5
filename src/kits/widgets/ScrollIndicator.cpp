/*
 * Draws the bar as a part of its track, from the position and visible share last given to Show.
 */
#include "kits/widgets/ScrollIndicator.h"

#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr float LeastLength = 32;

} // namespace

void ScrollIndicator::Paint(Painter& painter, WidgetState state)
{
    const Rect track = Area().LocalRect();
    const int axis = track.Height > track.Width ? 1 : 0;
    Vector2 size = track.Size();
    Vector2 corner = track.Min();
    // A track of 200 with a share of 0.25 and position 0.5 gives a bar of 50, starting at 75.
    size[axis] = std::min(std::max(size[axis] * _extent.Y, LeastLength), size[axis]);
    corner[axis] += (track.Size()[axis] - size[axis]) * _extent.X;
    PaintShape(painter, GetLook().Shape, Rect::FromMinMax(corner, corner + size), state);
}

} // namespace Ui

DESCRIBE(Ui::ScrollIndicator)
{
    Base<Ui::Widget>();
}
