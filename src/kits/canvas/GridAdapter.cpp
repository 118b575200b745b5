/*
 * Uses the list's fixed lane count, or fits one.
 */
#include "kits/canvas/GridAdapter.h"

#include "kits/canvas/ListArea.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

int GridAdapter::Lanes() const
{
    // The last cell needs no gap after it: breadth 320, cells 100, gap 10 give 330 / 110 = 3.
    return List().Lanes > 0 ? List().Lanes : std::max(RoundDown((Breadth() + Gap().Y) / (ItemSize().Y + Gap().Y)), 1);
}

} // namespace Canvas

DESCRIBE(Canvas::GridAdapter)
{
    Base<Canvas::ListAdapter>();
}
