#pragma once

#include "kits/canvas/ListAdapter.h"

namespace Canvas {

/// A recycling list of cells of mixed sizes, packed in list order into lines
/// across the scroll direction. A cell sets the size of its rectangle while it
/// is being bound; until then it counts as large as the template.
class PackedGridAdapter : public ListAdapter {
protected:
    Rect SlotOf(int index) override;
    std::pair<int, int> ItemsBetween(float start, float end) override;
    float ContentLength() override;
    bool TakeSizeOf(const ItemHolder& holder) override;
    void ForgetSlots() override { _slots.clear(); }

private:
    void Pack();

    std::vector<Vector2> _sizes;
    std::vector<Rect> _slots;
    float _length = 0;
};

} // namespace Canvas
