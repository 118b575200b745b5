#pragma once

#include "kits/widgets/Layout.h"

namespace Canvas {

/// What the template says about a recycling list, for the adapter beside it;
/// <List> makes one.
class ListArea : public Ui::Layout {
public:
    /// Copied for each visible item.
    Handle<SceneObject> ItemTemplate;
    /// For grids: cells across the scroll direction; 0 is as many as fit.
    int Lanes = 0;

    /// Along the scroll direction, without the padding.
    void SetContentLength(float length) { Change(_length, length); }

    Vector2 Measure(float) override { return {}; }
    void Arrange(const Rect& inner) override;
    std::optional<Rect> ScrollBounds() const override;

private:
    float _length = 0;
};

} // namespace Canvas
