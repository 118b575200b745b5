#pragma once

#include "kits/canvas/ListAdapter.h"

namespace Canvas {

/// A recycling list with several equal cells to a line, which share its
/// breadth.
class GridAdapter : public ListAdapter {
protected:
    int Lanes() const override;
};

} // namespace Canvas
