#pragma once

#include "kits/widgets/Layout.h"

namespace Ui {

/// Equal cells. The first child lies at the grid's origin and rows go to
/// negative y.
class Grid : public Layout {
public:
    enum class Arrangement { Horizontal, Vertical };

    /// From one cell to the next, so with the gap. A negative width runs to the
    /// left.
    float CellWidth = 200;
    float CellHeight = 200;
    /// The direction in which a line is filled.
    Arrangement Direction = Arrangement::Horizontal;
    /// 0 is no limit.
    int MaxPerLine = 0;
    bool AnimateSmoothly = false;
    /// Repositions whenever children come, go or change order. Switch it off to
    /// move the cells yourself.
    bool AutoReposition = true;
    /// Sets MaxPerLine to as many cells as the width takes.
    bool FitsColumns = false;
    /// Above 0, CellWidth grows from this until the columns take the whole width.
    float LeastCellWidth = 0;

    Vector2 Measure(float availableWidth) override;
    void Arrange(const Rect& inner) override;

private:
    int PerLine(float width) const;
    Vector2 CellOf(int index) const;

    std::vector<int> _arrangedChildren;
    Vector2 _arrangedStep;
    int _arrangedPerLine = 0;
};

DESCRIBE_ENUM(Grid::Arrangement, Horizontal, Vertical)

} // namespace Ui
