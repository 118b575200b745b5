/*
 * Gives the scroll view the extent of the whole list, although just some items exist as children.
 * The length comes from SetContentLength and not from the children.
 */
#include "kits/canvas/ListArea.h"

#include "kits/widgets/ScrollView.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

void ListArea::Arrange(const Rect&)
{
    for (Ui::RectTransform* item : Items())
        item->Resize(item->Size());
}

std::optional<Rect> ListArea::ScrollBounds() const
{
    const Rect inner = Area().Rules().Padding.Inside(Area().LocalRect());
    // A vertical list hangs from the inner top edge: with that at 500 and a length of 2000, the
    // bounds start at y = -1500.
    if (GetComponent<Ui::ScrollView>()->CanMoveVertically())
        return Rect{inner.X, inner.YMax() - _length, inner.Width, _length};
    return Rect{inner.X, inner.Y, _length, inner.Height};
}

} // namespace Canvas

DESCRIBE(Canvas::ListArea)
{
    Base<Ui::Layout>();
    FIELDS(ItemTemplate, Lanes);
}
