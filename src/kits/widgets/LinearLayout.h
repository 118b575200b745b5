#pragma once

#include "kits/widgets/Layout.h"

namespace Ui {

/// A row from left to right, or a column from the top down. Children that fill
/// share the room that is left; when there is too little, the longest of those
/// that follow their content give way.
class LinearLayout : public Layout {
public:
    bool Vertical = false;
    /// Where the children gather when room is left.
    Align Justify = Align::Start;
    Align Across = Align::Center;
    /// In a scroll view: every child gets the length it wants.
    bool Endless = false;

    Vector2 Measure(float availableWidth) override;
    void Arrange(const Rect& inner) override;

private:
    std::vector<Vector2> SizesIn(const std::vector<RectTransform*>& items, Vector2 room) const;
    void Distribute(const std::vector<RectTransform*>& items, std::vector<Vector2>& sizes, float room) const;
    float Gaps(std::size_t count) const;
    int Axis() const { return Vertical ? 1 : 0; }
};

} // namespace Ui
