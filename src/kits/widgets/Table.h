#pragma once

#include "kits/widgets/Layout.h"

namespace Ui {

/// Lines of children that keep their own sizes, from the top down.
class Table : public Layout {
public:
    /// Children to a line, in columns as wide as their widest. With 0, lines
    /// break where the width ends.
    int Columns = 0;
    Align Justify = Align::Start;
    /// Whether the first comes before the second; none is sibling order.
    std::function<bool(const Handle<Transform>&, const Handle<Transform>&)> CustomSort;

    std::vector<Handle<Transform>> ChildList() const override;
    Vector2 Measure(float availableWidth) override;
    void Arrange(const Rect& inner) override;

private:
    /// From the upper left corner, with y down.
    std::vector<Rect> Slots(const std::vector<RectTransform*>& items, float width, Align justify) const;
};

} // namespace Ui
