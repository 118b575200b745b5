/*
 * Finds or adds the object's rectangle on first use and keeps the handle for later calls.
 */
#include "kits/widgets/Element.h"

#include "runtime/reflection/Describe.h"

namespace Ui {

RectTransform& Element::Area() const
{
    if (!_area)
        _area = Owner().GetOrAddComponent<RectTransform>();
    return *_area;
}

void Element::MarkChanged() const
{
    Owner().Touch();
}

void Element::OnEnable()
{
    // Called for its effect: the rectangle exists once enabled.
    Area();
    MarkChanged();
}

void Element::OnDisable()
{
    MarkChanged();
}

} // namespace Ui

DESCRIBE(Ui::Element)
{
    Base<Component>();
}
