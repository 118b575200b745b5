#pragma once

#include "engine/scene/Component.h"

#include <span>

namespace Ui {
class Label;
class Sprite;
}

class SalesGraphBar : public Component {
public:
    Handle<Ui::Label> LabelTag;
    Handle<Ui::Sprite> ImageBar, ImageCrown;
};

/// A bar for each day, the last of them today.
class SalesGraph : public Component {
public:
    std::vector<Handle<SalesGraphBar>> SalesGraphBars;
    /// Of the graph's upright axis; the best day's bar leaves the crown's room over it.
    int FullHeight = 180;
    int ReservedSpaceForCrown = 30;

    /// A crown index that is one of the bars' puts the crown on the earliest of the highest bars. Highlighting leaves
    /// the bar whose tag says "today" in its colour and greys the others. Lists of another length than the bars' draw
    /// nothing.
    void GenerateGraph(std::span<const std::string> tags, std::span<const int> values, int crownIndex,
                       bool highlightToday);
};
